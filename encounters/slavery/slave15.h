// The first link of the recognition chain of a slave coffle: who recognises whom.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

// Fills `target` with "recognizes " or "mistakenly recognizes " and the rest of the
// chain, ending with a relation and its full stop. Rolls a d20, then the later links'
// dice; keeps each in Roll1; writes no line.
void Slave15(Desk& desk, std::string& target);

}  // namespace quendrel
