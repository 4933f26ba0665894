// What the slavers' and the work gangs' paragraphs are made of: fragments that a
// follow-on table may complete, each face kept in the register the kind keeps it in.
#pragma once

#include <cstdint>

#include "engine/desk.h"

namespace quendrel {

struct Link;

// A fragment of the paragraph, and the table whose die completes it, if any.
struct Piece {
  std::string_view text;
  const Link* next = nullptr;
};

// A follow-on table and the register its face is kept in.
struct Link {
  TableView<Piece> table;
  std::int32_t Desk::*keep;
};

// Appends the follow-on's row to EncounterText, and whatever that row leads on to,
// keeping each face.
inline void Complete(Desk& desk, const Link& followOn) {
  const Rolled<Piece> rolled = desk.RollFace(followOn.table);
  desk.*followOn.keep = rolled.face;
  desk.EncounterText.append(rolled.value.text);
  if (rolled.value.next != nullptr) Complete(desk, *rolled.value.next);
}

}  // namespace quendrel
