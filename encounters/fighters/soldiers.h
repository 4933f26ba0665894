// What a soldiers' escort is guarding.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

// Fills `target` with what the escort guards ("escorting goods" and the like, no full
// stop), after emptying it; writes no line.
void Soldiers(Desk& desk, std::string& target);

}  // namespace quendrel
