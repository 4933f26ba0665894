// What each draw of an encounter is called where the game master sees it: by what it
// decides, and, where that name comes more than once in the encounter, with its place
// among the draws of that name ("workers (2 of 4)"), so that the window's menus and the
// page's dice rows tell every die apart alike.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dice.h"

namespace quendrel {

// The names of all the draws, in draw order: a name that comes once as it is, a name
// that comes n times as "name (i of n)".
std::vector<std::string> NumberedDrawNames(std::span<const std::string_view> what);
std::vector<std::string> NumberedDrawNames(std::span<const std::string> what);
std::vector<std::string> NumberedDrawNames(std::span<const DrawRecord> draws);

}  // namespace quendrel
