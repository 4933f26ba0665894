#include "engine/roll_cycle.h"

namespace quendrel {
namespace {

// What every click does first: the output cleared, the d100 rolled, the table chosen.
// The range of the roll, or null where the click goes no further.
const KindRange* Start(Desk& desk, const Selections& selections, RollOutcome& outcome) {
  desk.selections = selections;
  desk.lines.Clear();
  desk.EncounterText.clear();
  desk.EncounterRoll = desk.d(100, "location table");

  outcome.roll = desk.EncounterRoll;
  outcome.table = ChooseTable(selections);
  if (outcome.table == nullptr) return nullptr;
  // The table reads the roll once, before the generator runs: some generators
  // overwrite EncounterRoll later, which must not change the choice.
  return outcome.table->Find(desk.EncounterRoll);
}

}  // namespace

RollOutcome RollCycle(Desk& desk, const Selections& selections, const KindRegistry& kinds) {
  RollOutcome outcome;
  const KindRange* range = Start(desk, selections, outcome);
  if (range == nullptr) return outcome;
  outcome.kind = &EntryOf(kinds, range->kind);
  outcome.kind->write(desk);
  return outcome;
}

RollOutcome RollCycle(Desk& desk, const Selections& selections, const KindRegistry& kinds,
                      const PlacedKinds* placed) {
  RollOutcome outcome;
  const KindRange* range = Start(desk, selections, outcome);
  if (range == nullptr) return outcome;
  const PlacedKind* kind = placed != nullptr ? placed->Find(*outcome.table, outcome.roll) : nullptr;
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
