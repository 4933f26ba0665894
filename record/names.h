// The names the roller takes and every record writes for the selections' items, in the
// order of the window's radio buttons (the item index is the place in the list).
#pragma once

#include <array>
#include <string_view>

namespace quendrel {

inline constexpr std::array<std::string_view, 4> kSettingNames{"town", "poor", "merchant",
                                                               "wealthy"};
inline constexpr std::array<std::string_view, 2> kStreetNames{"main", "lesser"};
inline constexpr std::array<std::string_view, 3> kLightNames{"day", "evening", "night"};

// The name of an item index, or an empty name for an index outside the items.
std::string_view SettingName(int setting);
std::string_view StreetName(int street);
std::string_view LightName(int light);

}  // namespace quendrel
