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

std::string BadSelectionMessage(std::string_view option, std::span<const std::string_view> names,
                                std::string_view value) {
  std::string text = std::string(option) + " must be one of ";
  for (std::size_t i = 0; i < names.size(); ++i) text.append(i == 0 ? "" : ", ").append(names[i]);
  return text + " or 0-" + std::to_string(names.size() - 1) + ", not '" + std::string(value) + "'";
}

}  // namespace quendrel
