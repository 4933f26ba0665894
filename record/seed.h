// The seed of a session, as the roller's --seed and the window's --seed take it and as
// a record carries it, so that either program replays the other's encounters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quendrel {

// A seed is decimal digits only, 0 to 2^64 - 1: no sign, no space, no other base. (A
// general conversion would take "+5", " 5", or wrap "-3" round to a huge number.)
std::optional<std::uint64_t> ParseSeed(std::string_view text);

// The largest seed ParseSeed reads, and the roller takes; and the range as the messages
// and the help name it.
inline constexpr std::uint64_t kLargestSeed = UINT64_MAX;
inline constexpr char kSeedRange[] = "0 to 18446744073709551615";

// Seeds the programs choose stay below 2^53, the largest integer a JSON reader that
// holds numbers as doubles (JavaScript, jq) reads exactly: any front end can replay them.
inline constexpr std::uint64_t kChosenSeedLimit = std::uint64_t{1} << 53;

// A seed from the clock, for a session that was given none: below kChosenSeedLimit.
std::uint64_t ClockSeed();

}  // namespace quendrel
