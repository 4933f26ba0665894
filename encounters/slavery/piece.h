// What the slavers' and the work gangs' paragraphs are made of: fragments that a
// follow-on table may complete, each face kept in the register the kind keeps it in.
#pragma once

#include "engine/desk.h"

namespace quendrel {

// A fragment of the paragraph, and the table whose row completes it, if any.
struct Piece {
  std::string_view text;
  FollowOn<Piece> then = {};
};

// Appends the piece to EncounterText, then the row of the table it leads on to, and
// so on down the chain.
inline void Complete(Desk& desk, const Piece& piece) {
  desk.EncounterText.append(piece.text);
  if (piece.then) Complete(desk, desk.Roll(piece.then));
}

}  // namespace quendrel
