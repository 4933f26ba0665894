// What the roller says of the dice it is given, in the words the roller and the web
// module say it, without the program's name in front.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quendrel {

// What --dice wants, as the message for a script left empty says.
inline constexpr char kDiceWanted[] = "die faces separated by commas, such as 45,6,2";

// Why --seed, --dice and --dice-file exclude each other.
inline constexpr char kDiceSourcesWhy[] = "each says where the dice come from";

// The message for a --dice token that is no face: not a whole number that fits an int.
std::string BadFaceMessage(std::string_view token);

// The message for two options given together that exclude each other, and why.
std::string TogetherMessage(std::string_view option, std::string_view other, std::string_view why);

// The message for a dice script with faces left over after the last encounter.
std::string FacesLeftOverMessage(std::size_t left, std::size_t used);

}  // namespace quendrel
