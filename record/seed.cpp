#include "record/seed.h"

#include <charconv>
#include <ctime>
#include <system_error>

namespace quendrel {

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return {};
  return seed;
}

std::uint64_t ClockSeed() {
  // C's clock rather than std::chrono's, whose failure throws a std::system_error: that
  // error's messages bring printf and the error texts into the web module (some 8 KB),
  // for a clock that cannot fail there.
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  // The nanoseconds' low bits change fastest, so they are the ones kept.
  const auto nanoseconds = static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000U +
                           static_cast<std::uint64_t>(now.tv_nsec);
  return nanoseconds % kChosenSeedLimit;
}

}  // namespace quendrel
