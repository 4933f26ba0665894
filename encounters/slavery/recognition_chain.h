// The recognition chain of a slave coffle: who recognises whom in the coffle, and as
// what. Each link writes its piece and leaves the rest to the links after it, so a caller
// may enter the chain at any link. Every link keeps its die in Roll1, so Roll1 ends
// with the relation's; none writes a line.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

// Fills `target` with "recognizes " or "mistakenly recognizes " and the rest of the
// chain, ending with a relation and its full stop. Rolls a d20, then the later links'
// dice.
void Slave15(Desk& desk, std::string& target);

// Fills `target` with a relation ("a friend.") that carries its own full stop. Rolls
// a d17.
void Slave17(Desk& desk, std::string& target);

}  // namespace quendrel
