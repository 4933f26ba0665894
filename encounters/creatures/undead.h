// The look-up of the walking dead, told by Non_human.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

// Appends to `text` a band of skeletons or zombies with its count and strength, or a
// single one of strength 100; no space before or after. Rolls its d20 into Roll1, and
// for a band its count and then its strength. Writes no line and leaves EncounterRoll
// alone.
void Undead(Desk& desk, std::string& text);

}  // namespace quendrel
