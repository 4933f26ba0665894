// The look-up of beasts, told by Animal and by the shape-changers of Non_human.
#pragma once

#include <string_view>

#include "engine/desk.h"

namespace quendrel {

// One beast, the table's own entry: its name and, but for the goos, its statistic block
// in parentheses, with no space before or after. Rolls its d124 into EncounterRoll; on
// the hymenopteran rows (105 and 106) it also rolls the d20 of that table into Roll1.
// Writes no line.
std::string_view Animals(Desk& desk);

}  // namespace quendrel
