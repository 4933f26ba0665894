// The look-up of the tongues a message can be written in, told by Circus.
#pragma once

#include <string_view>

#include "engine/desk.h"

namespace quendrel {

// One of 29 tongues, each on two faces of a d58. Rolls the d58 into EncounterRoll;
// writes no line and leaves EncounterText alone. The name is the table's own.
std::string_view Languages(Desk& desk);

}  // namespace quendrel
