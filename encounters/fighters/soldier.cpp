// A squad of soldiers in the street. One d20 decides both whose soldiers they are and
// what they are doing, so each activity belongs to one kind of soldier.
#include "encounters/clause.h"
#include "encounters/fighters/soldiers.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// A row: how the characters come upon the squad (before its count), whose soldiers they
// are (spaced both sides), and what they are doing.
struct SoldierRow {
  std::string_view opener;
  std::string_view squad;
  Clause told;
};

constexpr std::string_view kSee = "Characters see ";
constexpr std::string_view kWitness = "The characters witness a raid by ";
constexpr std::string_view kPrivate = " private soldiers ";
constexpr std::string_view kLocal = " soldiers of the local army ";
constexpr std::string_view kNational = " soldiers of the national army ";
constexpr std::string_view kBrawling = "are off duty and brawling with ";

// The rows' follow-ons and what comes last stand after the table, in the order of its
// rows, declared here so that the rows may name them. Every later die is the last one
// drawn so far, so each lands in Roll1.
void Escort(Desk& desk, std::string& text);
extern const Table<Clause, 2> kShowOfForce;
void BrawlWithWarriors(Desk& desk, std::string& text);
void BrawlWithSoldiers(Desk& desk, std::string& text);
extern const Table<Clause, 2> kRecognition;

// clang-format off
// Soldiers: d20; upper face, opener, whose soldiers, what they are doing, its follow-on,
// what comes last.
constexpr auto kSoldierRows = MakeTable<SoldierRow>("soldiers", 20)({
    { 1, {{},       kPrivate,  "jostle a character by accident."}},
    { 5, {kSee,     kPrivate,  {"", {}, Escort}}},
    { 7, {{},       kLocal,    "are quelling a civil disturbance."}},
    { 9, {kWitness, kLocal,    "on a business, a home or an underground hideout."}},
    {11, {{},       kLocal,    "are recruiting civilians for an expedition."}},
    {12, {{},       kLocal,    "are being taunted by urchins, or are chasing them."}},
    {13, {{},       kLocal,    {"are making a show of force.", {kShowOfForce, &Desk::Roll1}}}},
    {15, {{},       kLocal,    "insult the characters with crude remarks to any women among "
                               "them and/or abuse the men."}},
    {16, {{},       kLocal,    "are off duty and sightseeing."}},
    {17, {{},       kNational, "are off duty and carousing."}},
    {18, {{},       kNational, {kBrawling, {}, BrawlWithWarriors}}},
    {19, {{},       kNational, {kBrawling, {}, BrawlWithSoldiers}}},
    {20, {{},       kNational, {"", {kRecognition, &Desk::Roll1}}}},
});
// clang-format on

// What they escort, and whether the escort is under attack.
constexpr auto kUnderAttack = MakeTable<Clause>("escort attacked", 20)({
    {19, "."                           },
    {20, ", and they are under attack."},
});

void Escort(Desk& desk, std::string& text) {
  TellApart<Soldiers>(desk, text);
  Tell(desk, text, desk.Roll(kUnderAttack, desk.Roll1));
}

// How the show of force goes.
constexpr Table<Clause, 2> kShowOfForce = MakeTable<Clause>("show of force", 20)({
    {14, "  It is conspicuous, but they keep themselves in check."},
    {20, "  They are boorish about it."                           },
});

// The warriors of a brawl, counted on a d10 kept in Roll3 too.
void BrawlWithWarriors(Desk& desk, std::string& text) {
  const int warriors = desk.d(10, "warriors brawled with");
  desk.Roll1 = desk.Roll3 = warriors;
  Append(text, Group{warriors, "a lone warrior.", "", " warriors."});
}

// The other soldiers of a brawl, counted on a d20, and where they come from.
constexpr auto kOrigin = MakeTable<Clause>("other soldiers' unit", 20)({
    {10, "another unit of their own army."},
    {15, "a different army."              },
    {20, "their own unit."                },
});

void BrawlWithSoldiers(Desk& desk, std::string& text) {
  const int soldiers = desk.d(20, "soldiers brawled with");
  desk.Roll1 = soldiers;
  Append(text, Group{soldiers, "one soldier from ", "", " other soldiers from "});
  Tell(desk, text, desk.Roll(kOrigin, desk.Roll1));
}

// Whether the soldiers are right about the character they think they know. The squad
// text's own space and this one's stand together.
constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 20)({
    {15, " take a character for an old friend, a foe or the like, and they are mistaken." },
    {20, " recognize a character as an old friend, a foe or the like, and they are right."},
});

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
  Append(text, row.opener, squad, row.squad);
  Tell(desk, text, row.told);
  desk.Line(text);
}

}  // namespace quendrel
