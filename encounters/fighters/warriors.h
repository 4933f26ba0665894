// The group sentence of a warrior encounter.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

// Replaces `target` with the sentence of group row 1 to 16: who the warriors are, how
// many, and what they are doing. Empties the target first, leaves it empty for any other
// row (after drawing its three count dice all the same), and writes no line. It reads
// nothing else of the desk's text, so the target may be the desk's EncounterText.
void Warriors(Desk& desk, unsigned row, std::string& target);

}  // namespace quendrel
