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

// A seed from the clock, for a session that was given none.
std::uint64_t ClockSeed();

}  // namespace quendrel
