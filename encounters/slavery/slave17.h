// The last link of the recognition chain of a slave coffle: the relation.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

// Fills `target` with a relation ("a friend.") that carries its own full stop. Rolls
// a d17 and keeps it in Roll1; writes no line.
void Slave17(Desk& desk, std::string& target);

}  // namespace quendrel
