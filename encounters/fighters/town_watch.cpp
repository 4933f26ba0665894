// The town watch. Half the time a regular patrol going by; otherwise one of five
// situations, told for a lone guard or for several.
#include "encounters/generators.h"

namespace quendrel {
namespace {

enum class Situation { OffDuty, Chase, SecretMission, Raid, Recognition };

// Situation: d20; upper face, what the watch is about.
// clang-format off
constexpr auto kSituation = MakeTable<Situation>("watch situation", 20, {
    {10, Situation::OffDuty},
    {12, Situation::Chase},
    {16, Situation::SecretMission},
    {18, Situation::Raid},
    {20, Situation::Recognition},
});

constexpr auto kPatrolOrSituation = MakeTable<bool>("patrol or situation", 2, {
    {1, false},
    {2, true},
});

// What the guards off duty are up to: d20; the last row takes a d2 of its own.
constexpr auto kOffDuty = TextTable("guards off duty", 20, {
    { 5, ", drunk and disorderly."},
    {10, ", trying to start a fight."},
    {15, " looking for a bribe, or extorting money for \"protection\"."},
    {19, " jostling a character by accident."},
    {20, {}},
});
constexpr auto kOffDutyRecognition = TextTable("off-duty recognition", 2, {
    {1, " mistakenly recognizes character."},
    {2, " correctly recognizes character."},
});

// How the chase ends: d20; {one urchin, several}.
constexpr auto kChase = FormsTable("chase", 20, {
    {12, {" that has stolen something.",
          " that have stolen something."}},
    {17, {" to haul him in for questioning about a crime.",
          " to haul them in for questioning about a crime."}},
    {20, {".  The chase is off-duty work, done for slavers."}},
});

// What the patrol on its secret mission makes of the characters.
constexpr auto kSecretPatrol = TextTable("secret patrol", 20, {
    {15, "  The patrol pays the characters no heed."},
    {19, "  The patrol memorises the characters' looks, to bring them in for questioning later."},
    {20, "  The patrol summons more watchmen, or sends some, to detain the characters for questioning."},
});

// Whether the guards are right about the character they think they know: d2;
// {a lone guard, a patrol after its count}.
constexpr auto kRecognition = FormsTable("recognition", 2, {
    {1, {"A lone guard takes a character for a friend, a foe, a wanted criminal or the like, and he is mistaken.",
         " guards, who take a character for a friend, a foe, a wanted criminal or the like, and they are mistaken."}},
    {2, {"A lone guard takes a character for a friend, a foe, a wanted criminal or the like, and he is right.",
         " guards, who take a character for a friend, a foe, a wanted criminal or the like, and they are right."}},
});
// clang-format on

constexpr Dice kPatrolSize{2, 6, 0, "patrol size"};
constexpr Dice kRaiders{2, 10, 0, "guards raiding"};

constexpr std::string_view kSeeRoutine = "The characters see a seemingly routine patrol of ";
constexpr std::string_view kOnMission = " guard, which is in truth on a secret mission.";
constexpr std::string_view kSeeRaid = "The characters see a building raided by ";

}  // namespace

void Town(Desk& desk) {
  desk.Heading(" Town Watch");
  desk.Line("");
  desk.EncounterText.clear();

  // All three are drawn whichever way the watch turns out.
  const Rolled<Situation> situation = desk.RollFace(kSituation);
  desk.Roll1 = situation.face;
  const bool watchSituation = desk.Roll(kPatrolOrSituation);
  const int patrol = desk.Roll(kPatrolSize);
  desk.Roll6 = patrol;

  if (!watchSituation) {
    // The guard word stays singular for every size.
    desk.EncounterText = "Regular patrol of ";
    AppendNumber(desk.EncounterText, patrol);
    desk.EncounterText.append(" guard.");
    desk.Line(desk.EncounterText);
    return;
  }

  const int guards = desk.d(12, "guards");
  desk.Roll2 = guards;
  const bool one = guards == 1;
  const auto d20 = [&](const auto& table) {
    const auto rolled = desk.RollFace(table);
    desk.Roll1 = rolled.face;
    return rolled.value;
  };

  switch (situation.value) {
    case Situation::OffDuty: {
      if (one) {
        desk.EncounterText = "One guard off duty";
      } else {
        AppendNumber(desk.EncounterText, guards);  // onto the text emptied above
        desk.EncounterText.append(" guards are off duty");
      }
      const Rolled<std::string_view> deed = desk.RollFace(kOffDuty);
      desk.Roll1 = deed.face;
      desk.EncounterText.append(deed.face == 20 ? desk.Roll(kOffDutyRecognition) : deed.value);
      break;
    }
    case Situation::Chase: {
      const int urchins = desk.d(6, "urchins chased");
      desk.Roll6 = urchins;
      desk.EncounterText = one ? "One guard is chasing " : "Guards are chasing ";
      if (urchins == 1) {
        desk.EncounterText.append("a street urchin");
      } else {
        AppendNumber(desk.EncounterText, urchins);
        desk.EncounterText.append(" street urchins");
      }
      desk.EncounterText.append(d20(kChase).For(urchins));
      break;
    }
    case Situation::SecretMission:
      desk.EncounterText = kSeeRoutine;
      AppendNumber(desk.EncounterText, guards);
      desk.EncounterText.append(kOnMission).append(d20(kSecretPatrol));
      break;
    case Situation::Raid:
      desk.EncounterText = kSeeRaid;
      AppendNumber(desk.EncounterText, desk.Roll(kRaiders));
      desk.EncounterText.append(" guard.");
      break;
    case Situation::Recognition: {
      const Forms& recognition = desk.Roll(kRecognition);
      if (one) {
        desk.EncounterText = recognition.one;
      } else {
        desk.EncounterText = "Patrol of ";
        AppendNumber(desk.EncounterText, guards);
        desk.EncounterText.append(recognition.many);
      }
      break;
    }
  }
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
