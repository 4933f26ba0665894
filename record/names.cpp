#include "record/names.h"

#include <cstddef>

namespace quendrel {
namespace {

template <std::size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < N ? names[static_cast<std::size_t>(index)]
                                                           : std::string_view{};
}

}  // namespace

std::string_view SettingName(int setting) { return NameOf(kSettingNames, setting); }
std::string_view StreetName(int street) { return NameOf(kStreetNames, street); }
std::string_view LightName(int light) { return NameOf(kLightNames, light); }

}  // namespace quendrel
