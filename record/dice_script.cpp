/*
 * Pure string building: each function copies its arguments into a new string, so the views need
 * only outlive the call.
 */
#include "record/dice_script.h"

namespace quendrel {

// An empty token shows as ''.
std::string BadFaceMessage(std::string_view token) {
  return "--dice takes die faces separated by commas, such as 45,6,2; '" + std::string(token) +
         "' is not a face";
}

std::string TogetherMessage(std::string_view option, std::string_view other, std::string_view why) {
  return std::string(option) + " and " + std::string(other) +
         " cannot be given together: " + std::string(why);
}

// Only 1 takes the singular: left 1, used 3 gives "1 face left over", left 0 "0 faces".
std::string FacesLeftOverMessage(std::size_t left, std::size_t used) {
  return "the dice script has " + std::to_string(left) + (left == 1 ? " face" : " faces") +
         " left over after the last encounter (it used " + std::to_string(used) + ")";
}

}  // namespace quendrel
