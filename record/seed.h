// The seed of a session, as the roller's --seed and the window's --seed take it and as
// a record carries it, so that either program replays the other's encounters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quendrel {

// A seed is decimal digits only, 0 to 2^64 - 1: no sign, no space, no other base. (A
// general conversion would take "+5", " 5", or wrap "-3" round to a huge number.)
std::optional<std::uint64_t> ParseSeed(std::string_view text);

// The largest seed ParseSeed reads, and the roller takes.
inline constexpr std::uint64_t kLargestSeed = UINT64_MAX;

// Seeds the programs choose stay below 2^53, the largest integer a JSON reader that
// holds numbers as doubles (JavaScript, jq) reads exactly: any front end can replay them.
inline constexpr std::uint64_t kChosenSeedLimit = std::uint64_t{1} << 53;

// What is said of a text that is no seed from 0 to `largest`, without the program's name
// in front: with the default, the roller's message; a front end that takes fewer seeds
// (the web module takes those below kChosenSeedLimit) names its own range.
std::string BadSeedMessage(std::string_view text, std::uint64_t largest = kLargestSeed);

// A seed from the clock, for a session that was given none: below kChosenSeedLimit.
std::uint64_t ClockSeed();

}  // namespace quendrel
