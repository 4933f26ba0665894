// The look-up of the non-human peoples, told by Non_human and by Event.
#pragma once

#include <string_view>

#include "engine/desk.h"

namespace quendrel {

// One of the peoples (42 rows over the d136), the table's own entry, in the plural for
// a group (Plural true) or the singular for one. Rolls its d136 into EncounterRoll,
// whichever form is asked for; writes no line.
std::string_view Non_humans(Desk& desk, bool Plural);

}  // namespace quendrel
