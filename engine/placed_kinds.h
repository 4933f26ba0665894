// Faces of a location table given to other kinds than the built-in tables give them: the
// game master's own tables (house/), or a built-in kind moved to other faces. The roll
// cycle asks for a placing before it reads the built-in kind of the roll; the engine
// knows a placed kind only by this shape.
#pragma once

#include <string_view>

#include "engine/desk.h"
#include "engine/kind_registry.h"

namespace quendrel {

struct LocationTable;

struct PlacedKind {
  std::string_view name;  // the record's "kind": a house table's name, or the built-in's
  // A built-in kind placed on these faces: `write` is null and the registry writes it.
  Kind kind = Kind::kCount;
  // A house table: writes the encounter on the desk, the d100 in EncounterRoll.
  void (*write)(Desk&, const PlacedKind&) = nullptr;
  const void* context = nullptr;  // what `write` reads: its table
};

class PlacedKinds {
 public:
  virtual ~PlacedKinds() = default;
  // The kind placed at `roll` (1..100) of the table, or null where the built-in one stays.
  virtual const PlacedKind* Find(const LocationTable& table, int roll) const = 0;
};

}  // namespace quendrel
