// The four kinds whose description is one fixed paragraph. They draw no dice.
#include "encounters/generators.h"

namespace quendrel {
namespace {

// Shared body of the four kinds below: the heading, a blank line, then the paragraph.
void FixedText(Desk& desk, std::string_view heading, std::string_view paragraph) {
  desk.Heading(heading);
  desk.Line("");
  // Plain assignment replaces whatever an earlier encounter left, so no clear() is needed first.
  // EncounterText is a std::string and keeps its own copy of the paragraph after the call.
  desk.EncounterText = paragraph;
  desk.Line(desk.EncounterText);
}

}  // namespace

void Major(Desk& desk) {
  // Adjacent literals join with nothing between them, so each piece must end in its own space.
  FixedText(desk, " Major Personage",
            "A major personage of the campaign crosses the characters' path: someone whose name "
            "is known across the whole land.  The game master chooses who, from the great figures "
            "of the campaign.");
}

void Local(Desk& desk) {
  FixedText(desk, " Local Character",
            "A local character comes along: someone every street in this town knows, though the "
            "name means nothing a day's ride away, such as the fishwife with the loudest voice in "
            "the market, a retired champion of the arena or the old scribe who writes letters for "
            "a copper.  The game master chooses who.");
}

// Even an empty street writes a full entry and overwrites EncounterText.
void No_encounter(Desk& desk) {
  FixedText(desk, " No Encounter",
            "The street falls strangely empty and silent.  No one passes, no shutter opens, and "
            "even the dogs have stopped barking.");
}

void Special(Desk& desk) {
  FixedText(desk, " Special",
            "Secret police step out of the crowd and detain the characters for questioning.");
}

}  // namespace quendrel
