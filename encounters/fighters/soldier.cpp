// A squad of soldiers in the street. One d20 decides both whose soldiers they are and
// what they are doing, so each activity belongs to one kind of soldier.
#include "encounters/fighters/soldiers.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// What a row adds to its text before its follow-on, if any.
enum class Deed {
  Plain,          // nothing
  Escort,         // what they escort
  FightWarriors,  // a d10 counts the warriors they brawl with
  FightSoldiers,  // a d20 counts the soldiers they brawl with
};

struct SoldierRow {
  std::string_view opener;  // before the squad's count: how the characters come upon it
  std::string_view squad;   // whose soldiers: spaced both sides
  Deed deed;
  std::string_view text = {};
  FollowOn<std::string_view> then = {};  // its face, the last drawn, lands in Roll1 too
};

// Whether the escort is under attack.
// clang-format off
constexpr auto kUnderAttack = TextTable("escort attacked", 20)({
    {19, "."},
    {20, ", and they are under attack."},
});

// How the show of force goes.
constexpr auto kShowOfForce = TextTable("show of force", 20)({
    {14, "  It is conspicuous, but they keep themselves in check."},
    {20, "  They are boorish about it."},
});

// Where the other soldiers of a brawl come from.
constexpr auto kOrigin = TextTable("other soldiers from", 20)({
    {10, "another unit of their own army."},
    {15, "a different army."},
    {20, "their own unit."},
});

// Whether the soldiers are right about the character they think they know. The squad
// text's own space and this one's stand together.
constexpr auto kRecognition = TextTable("recognition", 20)({
    {15, " take a character for an old friend, a foe or the like, and they are mistaken."},
    {20, " recognize a character as an old friend, a foe or the like, and they are right."},
});
// clang-format on

constexpr std::string_view kSee = "Characters see ";
constexpr std::string_view kWitness = "The characters witness a raid by ";
constexpr std::string_view kPrivate = " private soldiers ";
constexpr std::string_view kLocal = " soldiers of the local army ";
constexpr std::string_view kNational = " soldiers of the national army ";
constexpr std::string_view kBrawling = "are off duty and brawling with ";

// Soldiers: d20; upper face, opener, whose soldiers, what the row adds, its text, and
// the table that follows it.
// clang-format off
constexpr auto kSoldierRows = MakeTable<SoldierRow>("soldiers", 20)({
    { 1, {{},       kPrivate,  Deed::Plain,         "jostle a character by accident."}},
    { 5, {kSee,     kPrivate,  Deed::Escort,        {},                                                   {kUnderAttack, &Desk::Roll1}}},
    { 7, {{},       kLocal,    Deed::Plain,         "are quelling a civil disturbance."}},
    { 9, {kWitness, kLocal,    Deed::Plain,         "on a business, a home or an underground hideout."}},
    {11, {{},       kLocal,    Deed::Plain,         "are recruiting civilians for an expedition."}},
    {12, {{},       kLocal,    Deed::Plain,         "are being taunted by urchins, or are chasing them."}},
    {13, {{},       kLocal,    Deed::Plain,         "are making a show of force.",                        {kShowOfForce, &Desk::Roll1}}},
    {15, {{},       kLocal,    Deed::Plain,         "insult the characters with crude remarks to any women among them"
                                                    " and/or abuse the men."}},
    {16, {{},       kLocal,    Deed::Plain,         "are off duty and sightseeing."}},
    {17, {{},       kNational, Deed::Plain,         "are off duty and carousing."}},
    {18, {{},       kNational, Deed::FightWarriors, kBrawling}},
    {19, {{},       kNational, Deed::FightSoldiers, kBrawling,                                            {kOrigin, &Desk::Roll1}}},
    {20, {{},       kNational, Deed::Plain,         {},                                                   {kRecognition, &Desk::Roll1}}},
});
// clang-format on

}  // namespace

void Soldier(Desk& desk) {
  desk.Heading(" Soldier");
  desk.Line("");

  constexpr Dice kSquad{3, 8, 0, "squad size"};
  const int squad = desk.Roll(kSquad);
  desk.Roll4 = squad;
  const SoldierRow& row = desk.Roll(kSoldierRows, desk.Roll1);
  std::string& text = desk.EncounterText;
  text.clear();
  Append(text, row.opener, squad, row.squad, row.text);

  // Every later die is the last one drawn so far, so each lands in Roll1.
  switch (row.deed) {
    case Deed::Plain: break;
    case Deed::Escort: AppendTold(desk, text, Soldiers); break;  // Soldiers empties its text
    case Deed::FightWarriors: {
      const int warriors = desk.d(10, "warriors brawled with");
      desk.Roll1 = desk.Roll3 = warriors;
      Append(text, Group{warriors, "a lone warrior.", "", " warriors."});
      break;
    }
    case Deed::FightSoldiers: {
      const int soldiers = desk.d(20, "soldiers brawled with");
      desk.Roll1 = soldiers;
      Append(text, Group{soldiers, "one soldier from ", "", " other soldiers from "});
      break;
    }
  }
  if (row.then) text.append(desk.Roll(row.then));
  desk.Line(text);
}

}  // namespace quendrel
