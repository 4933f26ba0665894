#include "engine/roll_cycle.h"

namespace quendrel {

RollOutcome RollCycle(Desk& desk, const Selections& selections, const KindRegistry& kinds) {
  desk.selections = selections;
  desk.lines.Clear();
  desk.EncounterText.clear();
  desk.EncounterRoll = desk.d(100, "location table");

  RollOutcome outcome;
  outcome.roll = desk.EncounterRoll;
  outcome.table = ChooseTable(selections);
  if (outcome.table == nullptr) return outcome;
  // The table reads the roll once, before the generator runs: some generators
  // overwrite EncounterRoll later, which must not change the choice.
  const KindRange* range = outcome.table->Find(desk.EncounterRoll);
  if (range == nullptr) return outcome;
  outcome.kind = &EntryOf(kinds, range->kind);
  outcome.kind->write(desk);
  return outcome;
}

// The same steps, with a look at the placings between the roll and the kind. Written
// out apart, so that a click without house tables takes the path the benchmarks hold to
// its floor, untouched.
RollOutcome RollCycle(Desk& desk, const Selections& selections, const KindRegistry& kinds,
                      const PlacedKinds* placed) {
  if (placed == nullptr) return RollCycle(desk, selections, kinds);
  desk.selections = selections;
  desk.lines.Clear();
  desk.EncounterText.clear();
  desk.EncounterRoll = desk.d(100, "location table");

  RollOutcome outcome;
  outcome.roll = desk.EncounterRoll;
  outcome.table = ChooseTable(selections);
  if (outcome.table == nullptr) return outcome;
  const KindRange* range = outcome.table->Find(desk.EncounterRoll);
  if (range == nullptr) return outcome;
  const PlacedKind* kind = placed->Find(*outcome.table, outcome.roll);
  if (kind == nullptr) {
    outcome.kind = &EntryOf(kinds, range->kind);
  } else {
    outcome.placed = kind;
    if (kind->write != nullptr) {
      kind->write(desk, *kind);
      return outcome;
    }
    outcome.kind = &EntryOf(kinds, kind->kind);
  }
  outcome.kind->write(desk);
  return outcome;
}

}  // namespace quendrel
