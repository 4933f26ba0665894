// The town watch. Half the time a regular patrol going by; otherwise one of five
// situations, told for a lone guard or for several.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

enum class Situation { OffDuty, Chase, SecretMission, Raid, Recognition };

// Situation: d20; upper face, what the watch is about.
constexpr auto kSituation = MakeTable<Situation>("watch situation", 20)({
    {10, Situation::OffDuty      },
    {12, Situation::Chase        },
    {16, Situation::SecretMission},
    {18, Situation::Raid         },
    {20, Situation::Recognition  },
});

constexpr auto kPatrolOrSituation = MakeTable<bool>("patrol or situation", 2)({
    {1, false},
    {2, true },
});

constexpr Dice kPatrolSize{2, 6, 0, "patrol size"};

// What the guards off duty are up to: d20; upper face, fragment or the table that tells
// it, declared here so that its row may name it.
extern const Table<Clause, 2> kOffDutyRecognition;

// clang-format off
constexpr auto kOffDuty = MakeTable<Clause>("guards off duty", 20)({
    { 5, ", drunk and disorderly."},
    {10, ", trying to start a fight."},
    {15, " looking for a bribe, or extorting money for \"protection\"."},
    {19, " jostling a character by accident."},
    {20, {"", kOffDutyRecognition}},
});
// clang-format on

// Whether the guards off duty are right about the character they recognize: d2.
constexpr Table<Clause, 2> kOffDutyRecognition = MakeTable<Clause>("off-duty recognition", 2)({
    {1, " mistakenly recognizes character."},
    {2, " correctly recognizes character." },
});

// clang-format off
// How the chase ends: d20; {one urchin, several}.
constexpr auto kChase = FormsTable("chase", 20)({
    {12, {" that has stolen something.",
          " that have stolen something."}},
    {17, {" to haul him in for questioning about a crime.",
          " to haul them in for questioning about a crime."}},
    {20, {".  The chase is off-duty work, done for slavers."}},
});

// What the patrol on its secret mission makes of the characters.
constexpr auto kSecretPatrol = TextTable("secret patrol", 20)({
    {15, "  The patrol pays the characters no heed."},
    {19, "  The patrol memorises the characters' looks, to bring them in for questioning "
         "later."},
    {20, "  The patrol summons more watchmen, or sends some, to detain the characters for "
         "questioning."},
});
// clang-format on

constexpr Dice kRaiders{2, 10, 0, "guards raiding"};

// clang-format off
// Whether the guards are right about the character they think they know: d2;
// {a lone guard, a patrol after its count}.
constexpr auto kRecognition = FormsTable("recognition", 2)({
    {1, {"A lone guard takes a character for a friend, a foe, a wanted criminal or the like, "
         "and he is mistaken.",
         " guards, who take a character for a friend, a foe, a wanted criminal or the like, "
         "and they are mistaken."}},
    {2, {"A lone guard takes a character for a friend, a foe, a wanted criminal or the like, "
         "and he is right.",
         " guards, who take a character for a friend, a foe, a wanted criminal or the like, "
         "and they are right."}},
});
// clang-format on

}  // namespace

void Town(Desk& desk) {
  desk.Heading(" Town Watch");
  desk.Line("");
  std::string& text = desk.EncounterText;
  text.clear();

  // All three are drawn whichever way the watch turns out.
  const Situation situation = desk.Roll(kSituation, desk.Roll1);
  const bool watchSituation = desk.Roll(kPatrolOrSituation);
  const int patrol = desk.Roll(kPatrolSize);
  desk.Roll6 = patrol;

  if (!watchSituation) {
    // The guard word stays singular for every size.
    Append(text, "Regular patrol of ", patrol, " guard.");
    desk.Line(text);
    return;
  }

  const int guards = desk.d(12, "guards");
  desk.Roll2 = guards;
  // A situation's d20 takes the situation die's place in Roll1; its d2s are kept nowhere.
  switch (situation) {
    case Situation::OffDuty:
      Append(text, Group{guards, "One guard off duty", "", " guards are off duty"});
      Tell(desk, text, desk.Roll(kOffDuty, desk.Roll1));
      break;
    case Situation::Chase: {
      const int urchins = desk.d(6, "urchins chased");
      desk.Roll6 = urchins;
      const Forms& end = desk.Roll(kChase, desk.Roll1);
      Append(text, Forms{"One guard is chasing ", "Guards are chasing "}.For(guards),
             Group{urchins, "a street urchin", "", " street urchins"}, end.For(urchins));
      break;
    }
    case Situation::SecretMission:
      Append(text, "The characters see a seemingly routine patrol of ", guards,
             " guard, which is in truth on a secret mission.",
             desk.Roll(kSecretPatrol, desk.Roll1));
      break;
    case Situation::Raid:
      Append(text, "The characters see a building raided by ", desk.Roll(kRaiders), " guard.");
      break;
    case Situation::Recognition: {
      const Forms& recognition = desk.Roll(kRecognition);
      Append(text, Group{guards, recognition.One(), "Patrol of ", recognition.Many()});
      break;
    }
  }
  desk.Line(text);
}

}  // namespace quendrel
