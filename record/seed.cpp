#include "record/seed.h"

#include <charconv>
#include <chrono>
#include <system_error>

namespace quendrel {

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return {};
  return seed;
}

std::uint64_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // The nanoseconds' low bits change fastest, so they are the ones kept.
  return static_cast<std::uint64_t>(
             std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) %
         kChosenSeedLimit;
}

}  // namespace quendrel
