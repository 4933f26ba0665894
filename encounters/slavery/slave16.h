// The second link of the recognition chain of a slave coffle: whom a character takes
// someone in the coffle for.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

// Fills `target` with "slave as ", "overseer as " or "guard as " and the relation.
// Rolls a d19, then the relation's d17; keeps each in Roll1; writes no line.
void Slave16(Desk& desk, std::string& target);

}  // namespace quendrel
