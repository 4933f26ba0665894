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

}  // namespace quendrel
