// A dump of many seeded clicks on every selection: the lines, EncounterText, every
// register and every draw with what it was read for. It is the check that a rewrite of
// the generators changed nothing a click does: the dump before and after must be
// byte-identical (`quendrel-click-dump > a; ...; cmp a b`).
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "encounters/registry.h"
#include "engine/dice.h"
#include "engine/roll_cycle.h"

int main(int argc, char** argv) {
  using namespace quendrel;
  const int perSelection = argc > 1 ? std::atoi(argv[1]) : 3000;
  std::string out;
  for (int setting = 0; setting < 4; ++setting) {
    for (int street = 0; street < 2; ++street) {
      for (int light = 0; light < 3; ++light) {
        const Selections selections{setting, street, light};
        SeededDice seeded(static_cast<std::uint64_t>(1000 + setting * 100 + street * 10 + light));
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
          out += "| text=" + desk.EncounterText + " | roll=" + std::to_string(desk.EncounterRoll);
          for (std::int32_t r :
               {desk.Roll1, desk.Roll2, desk.Roll3, desk.Roll4, desk.Roll5, desk.Roll6}) {
            out += ' ' + std::to_string(r);
          }
          out += desk.PluralFlag ? " P |" : " S |";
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
    }
  }
  std::cout << out;
}
