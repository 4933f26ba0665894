// A band of adventurers like the players' own: its roster, one line per type of member,
// then what the band is up to.
#include <algorithm>

#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

constexpr Forms kWarrior{"Warrior", "Warriors"};
constexpr Forms kMage{"Mage", "Magi"};
constexpr Forms kPriest{"Priest", "Priests"};
constexpr Forms kThief{"Thief/assassin", "Thief/assassins"};

// The activity's follow-on and what comes last stand after it, declared here so that
// its rows may name them.
extern const Table<Clause, 2> kRecognition;
void AskForIdeas(Desk& desk, std::string& text);
void TallTales(Desk& desk, std::string& text);

// clang-format off
// Activity: d20; upper face, text, follow-on table (its face takes the activity's place
// in Roll1), what a d100 adds last.
constexpr auto kActivity = MakeTable<Clause>("adventurers' activity", 20)({
    { 4, {"The band is out seeking adventure.", {}, AskForIdeas}},
    { 8, {"The band tries to recruit the characters for an expedition."}},
    {10, {"The band wants a leader.  They will court any character with charisma or "
          "diplomacy."}},
    {12, {"The band, fresh from an adventure, is telling tall tales.  ", {}, TallTales}},
    {15, {"The band is fresh from an adventure.  Tight-lipped, they pass by."}},
    {18, {"Drunken adventurers abuse the characters."}},
    {20, {"", {kRecognition, &Desk::Roll1}}},
});

// Whether the band is right about the characters it thinks it knows.
constexpr Table<Clause, 2> kRecognition = MakeTable<Clause>("recognition", 20)({
    {15, "The band takes the characters for people they know, and they are mistaken."},
    {20, "The band recognizes the characters for who they are, and they are right."},
});
// clang-format on

// The heading line is written; the click's roll is not needed any more.
void AskForIdeas(Desk& desk, std::string& text) {
  desk.EncounterRoll = desk.d(100, "asking for ideas");
  if (desk.EncounterRoll <= 75) Append(text, "  They will ask the characters for ideas.");
}

void TallTales(Desk& desk, std::string& text) {
  Append(text, desk.d(100, "truth in the tales"), "% of which are true.");
}

}  // namespace

void Adventurer(Desk& desk) {
  desk.Heading(" Adventurer");
  desk.Line("");

  constexpr Dice kBand{2, 8, 0, "band size"};
  const int band = desk.Roll(kBand);
  desk.Roll4 = band;
  const int warriors = desk.d(10, "warriors in the band");
  desk.Roll3 = warriors;

  if (warriors < band) {
    desk.Line("Band of adventurers.");
    Append(desk.NewLine(), Counted{warriors, kWarrior});
    // The rest join one at a time in turn: a mage, a priest, a second mage, a second
    // priest; all beyond those four are thieves and assassins.
    const int rest = band - warriors;
    Append(desk.NewLine(), Counted{std::min(2, (rest + 1) / 2), kMage});
    if (rest >= 2) Append(desk.NewLine(), Counted{std::min(2, rest / 2), kPriest});
    if (rest >= 5) Append(desk.NewLine(), Counted{rest - 4, kThief});
  } else {
    desk.EncounterText.clear();
    Append(desk.EncounterText, "Band of ", band, " warrior adventurers.");
    desk.Line(desk.EncounterText);
  }
  desk.Line("");

  desk.EncounterText.clear();
  Tell(desk, desk.EncounterText, desk.Roll(kActivity, desk.Roll1));
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
