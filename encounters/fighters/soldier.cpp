// A squad of soldiers in the street. One d20 decides both whose soldiers they are and
// what they are doing, so each activity belongs to one kind of soldier.
#include "encounters/fighters/soldiers.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// How a row completes the squad text.
enum class Deed {
  Plain,          // the row's text follows the squad text
  Escort,         // "Characters see " + squad + what they escort, then whether attacked
  Raid,           // an opener before the squad text, the raid's target after it
  ShowOfForce,    // the text, then a d20 for how they carry it off
  Insult,         // the text and its continuation
  FightWarriors,  // a d10 counts the warriors they brawl with
  FightSoldiers,  // a d20 counts the soldiers, another says where those are from
  Recognition,    // a d20 says whether they are right about a character
};

struct SoldierRow {
  std::string_view squad;  // whose soldiers: spaced both sides
  Deed deed;
  std::string_view text = {};
};

constexpr std::string_view kPrivate = " private soldiers ";
constexpr std::string_view kLocal = " soldiers of the local army ";
constexpr std::string_view kNational = " soldiers of the national army ";

// Soldiers: d20; upper face, whose soldiers, how the row goes on, its text.
// clang-format off
constexpr auto kSoldierRows = MakeTable<SoldierRow>("soldiers", 20, {
    { 1, {kPrivate,  Deed::Plain,         "jostle a character by accident."}},
    { 5, {kPrivate,  Deed::Escort}},
    { 7, {kLocal,    Deed::Plain,         "are quelling a civil disturbance."}},
    { 9, {kLocal,    Deed::Raid,          "on a business, a home or an underground hideout."}},
    {11, {kLocal,    Deed::Plain,         "are recruiting civilians for an expedition."}},
    {12, {kLocal,    Deed::Plain,         "are being taunted by urchins, or are chasing them."}},
    {13, {kLocal,    Deed::ShowOfForce,   "are making a show of force."}},
    {15, {kLocal,    Deed::Insult,        "insult the characters with crude remarks to any women among them"}},
    {16, {kLocal,    Deed::Plain,         "are off duty and sightseeing."}},
    {17, {kNational, Deed::Plain,         "are off duty and carousing."}},
    {18, {kNational, Deed::FightWarriors}},
    {19, {kNational, Deed::FightSoldiers}},
    {20, {kNational, Deed::Recognition}},
});

// Whether the escort is under attack.
constexpr auto kUnderAttack = TextTable("escort attacked", 20, {
    {19, "."},
    {20, ", and they are under attack."},
});

// How the show of force goes.
constexpr auto kShowOfForce = TextTable("show of force", 20, {
    {14, "  It is conspicuous, but they keep themselves in check."},
    {20, "  They are boorish about it."},
});

// Where the other soldiers of a brawl come from.
constexpr auto kOrigin = TextTable("other soldiers from", 20, {
    {10, "another unit of their own army."},
    {15, "a different army."},
    {20, "their own unit."},
});

// Whether the soldiers are right about the character they think they know. The squad
// text's own space and this one's stand together.
constexpr auto kRecognition = TextTable("recognition", 20, {
    {15, " take a character for an old friend, a foe or the like, and they are mistaken."},
    {20, " recognize a character as an old friend, a foe or the like, and they are right."},
});
// clang-format on

constexpr std::string_view kSee = "Characters see ";
constexpr std::string_view kWitness = "The characters witness a raid by ";
constexpr std::string_view kAbuse = " and/or abuse the men.";
constexpr std::string_view kBrawling = "are off duty and brawling with ";
constexpr std::string_view kLoneWarrior = "are off duty and brawling with a lone warrior.";
constexpr std::string_view kLoneSoldier = "are off duty and brawling with one soldier from ";

}  // namespace

void Soldier(Desk& desk) {
  desk.Heading(" Soldier");
  desk.Line("");

  constexpr Dice kSquad{3, 8, 0, "squad size"};
  const int squad = desk.Roll(kSquad);
  desk.Roll4 = squad;
  const Rolled<SoldierRow> row = desk.RollFace(kSoldierRows);
  desk.Roll1 = row.face;
  desk.EncounterText.clear();
  AppendNumber(desk.EncounterText, squad);
  desk.EncounterText.append(row.value.squad);

  // Every later die is also the last one drawn, so each lands in Roll1.
  const auto roll = [&](const auto& table) {
    const auto rolled = desk.RollFace(table);
    desk.Roll1 = rolled.face;
    return rolled.value;
  };
  const auto die = [&](int sides, std::string_view what) {
    desk.Roll1 = desk.d(sides, what);
    return desk.Roll1;
  };

  switch (row.value.deed) {
    case Deed::Plain: desk.EncounterText.append(row.value.text); break;
    case Deed::Escort: {
      // The opener goes before the squad text; what they escort is told apart, as
      // Soldiers fills the text it is given anew.
      desk.EncounterText.insert(0, kSee);
      Scratch escorting(desk);
      Soldiers(desk, escorting);
      desk.EncounterText.append(escorting.text()).append(roll(kUnderAttack));
      break;
    }
    case Deed::Raid: desk.EncounterText.insert(0, kWitness).append(row.value.text); break;
    case Deed::ShowOfForce:
      desk.EncounterText.append(row.value.text).append(roll(kShowOfForce));
      break;
    case Deed::Insult: desk.EncounterText.append(row.value.text).append(kAbuse); break;
    case Deed::FightWarriors: {
      const int warriors = die(10, "warriors brawled with");
      desk.Roll3 = warriors;
      if (warriors == 1) {
        desk.EncounterText.append(kLoneWarrior);
      } else {
        desk.EncounterText.append(kBrawling);
        AppendNumber(desk.EncounterText, warriors);
        desk.EncounterText.append(" warriors.");
      }
      break;
    }
    case Deed::FightSoldiers: {
      const int soldiers = die(20, "soldiers brawled with");
      if (soldiers == 1) {
        desk.EncounterText.append(kLoneSoldier);
      } else {
        desk.EncounterText.append(kBrawling);
        AppendNumber(desk.EncounterText, soldiers);
        desk.EncounterText.append(" other soldiers from ");
      }
      desk.EncounterText.append(roll(kOrigin));
      break;
    }
    case Deed::Recognition: desk.EncounterText.append(roll(kRecognition)); break;
  }
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
