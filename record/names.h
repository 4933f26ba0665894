// The names the roller takes and every record writes for the selections' items, in the
// order of the window's radio buttons (the item index is the place in the list).
#pragma once

#include <array>
#include <span>
#include <string>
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

// The message for a value of `option` (--setting, --street, --light) that is none of its
// items' names or indexes, without the program's name in front.
std::string BadSelectionMessage(std::string_view option, std::span<const std::string_view> names,
                                std::string_view value);

}  // namespace quendrel
