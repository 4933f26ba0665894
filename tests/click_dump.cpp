// A dump of many seeded clicks on every selection: the lines, EncounterText, every
// register and every draw with what it was read for. It is the check that a rewrite of
// the generators changed nothing a click does: the dump before and after must be
// byte-identical. The test click_dump holds its SHA-256 to tests/click_dump.sha256; to
// see what changed, compare two dumps (`quendrel-click-dump > a; ...; cmp a b`).
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "encounters/registry.h"
#include "engine/dice.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"

int main(int argc, char** argv) {
  using namespace quendrel;
  const int perSelection = argc > 1 ? std::atoi(argv[1]) : 3000;
  std::string out;
  for (const Selections& selections : AllSelections()) {
    SeededDice seeded(static_cast<std::uint64_t>(1000 + selections.Setting * 100 +
                                                 selections.Street * 10 + selections.Light));
    RecordingDice dice(seeded);
    Desk desk(dice);
    for (int click = 0; click < perSelection; ++click) {
      dice.Clear();
      try {
        RollCycle(desk, selections, Kinds());
      } catch (const std::exception& error) {
        out += "error: ";
        out += error.what();
        out += '\n';
      }
      for (const std::string& line : desk.lines) out.append(line).push_back('\n');
      const RollState state = RollState::Of(desk);
      out += "| text=" + state.EncounterText + " | roll=" + std::to_string(state.EncounterRoll);
      for (std::int32_t r :
           {state.Roll1, state.Roll2, state.Roll3, state.Roll4, state.Roll5, state.Roll6}) {
        out += ' ' + std::to_string(r);
      }
      out += state.PluralFlag ? " P |" : " S |";
      for (const DrawRecord& draw : dice.Draws()) {
        out += ' ' + std::to_string(draw.sides) + ':' + std::to_string(draw.face) + ':';
        out.append(draw.what);
      }
      out += '\n';
      if (out.size() > (1u << 20)) {
        std::cout << out;
        out.clear();
      }
    }
  }
  std::cout << out;
}
