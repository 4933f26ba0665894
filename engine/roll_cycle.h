// What one click on "Roll Encounter" does.
#pragma once

#include "engine/desk.h"
#include "engine/kind_registry.h"
#include "engine/location_tables.h"
#include "engine/placed_kinds.h"

namespace quendrel {

// Where the click's roll went: the table and the kind are null when a selection was
// outside its items.
struct RollOutcome {
  const LocationTable* table = nullptr;
  const KindEntry* kind = nullptr;
  int roll = 0;  // the click's d100, which chose the kind
  // Where house tables placed the roll: the placed kind, the record's "kind" (`kind` is
  // then the built-in it places, or null for a house table of its own).
  const PlacedKind* placed = nullptr;
};

// Clears the output, empties EncounterText, rolls EncounterRoll (d100), chooses the
// location table from the selections and lets the kind of the roll write the
// encounter, with the operation `kinds` binds to it. The selections stay on the desk
// for the generators that read them.
RollOutcome RollCycle(Desk& desk, const Selections& selections, const KindRegistry& kinds);
// The same where `placed` (when not null) may give the roll to another kind.
RollOutcome RollCycle(Desk& desk, const Selections& selections, const KindRegistry& kinds,
                      const PlacedKinds* placed);

}  // namespace quendrel
