// An official of the town, alone or under guard, and what he is caught doing.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// The activity's follow-ons stand after it, in the order of its rows, declared here so
// that its rows may name them.
extern const Table<Clause, 6> kProclamation;
extern const Table<Clause, 2> kUrchins;
extern const Table<Clause, 3> kPapers;
extern const Table<Clause, 2> kRecognition;

// clang-format off
// Activity: d20; upper face, how it goes on from the opening (most continue its sentence
// after a space, one closes it and starts the next), follow-on.
constexpr auto kActivities = MakeTable<Clause>("government worker's activity", 20)({
    { 4, {" bumps into the character by accident."}},
    {10, {" is reading out a proclamation that announces ", kProclamation}},
    {14, {" is tailing an enemy agent."}},
    {16, {" is murdered before the character's eyes."}},
    {17, {" is being pestered by street urchins ", kUrchins}},
    {18, {".  Characters see ", kPapers}},
    {19, {" asks the characters to help track down a spy or thief."}},
    {20, {" ", kRecognition}},
});
// clang-format on

// What the proclamation announces: d20. The occasion is a list in brackets and ends
// the paragraph without a full stop.
constexpr Table<Clause, 6> kProclamation = MakeTable<Clause>("proclamation", 20)({
    {5,  "a reward for catching a criminal."                                   },
    {8,  "a new law/tax."                                                      },
    {12, "a public execution."                                                 },
    {17, "that the government is hiring for an expedition."                    },
    {19, "that the government is recruiting soldiers."                         },
    {20, "an official occasion (a feast day, a state wedding, a state funeral)"},
});

// Why the urchins pester him: d6.
constexpr Table<Clause, 2> kUrchins = MakeTable<Clause>("urchins' reason", 6)({
    {4, "who are begging for alms."                                                    },
    {6, "who are only a diversion, so that one of them can steal the official's purse."},
});

// clang-format off
// What the characters see happen to his papers: d20.
constexpr Table<Clause, 3> kPapers = MakeTable<Clause>("papers", 20)({
    { 6, "the official's papers blowing about in the wind."},
    {15, "the official's papers being stolen."},
    {20, "a figure running past with official papers.  The official asks the characters to "
         "help get them back."},
});
// clang-format on

// Whether he recognises a character rightly: d6.
constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 6)({
    {3, "mistakenly believes he recognizes one of the characters."},
    {6, "recognizes one of the characters."                       },
});

}  // namespace

void Government(Desk& desk) {
  desk.Heading(" Government Worker");
  desk.Line("");

  // The three dice fall together, before the opening is chosen.
  const Clause& activity = desk.Roll(kActivities, desk.Roll1);
  desk.Roll2 = desk.d(10, "escort");
  desk.Roll3 = desk.d(8, "guards");

  // The opening without its closing space: the activity says how its sentence goes on.
  desk.EncounterText.clear();
  if (desk.Roll2 <= 5) {
    Append(desk.EncounterText, "Lone government worker");
  } else {
    Append(desk.EncounterText, "Government worker accompanied by ",
           Group{desk.Roll3, "one guard", "", " guards"});
  }
  Tell(desk, desk.EncounterText, activity);

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
