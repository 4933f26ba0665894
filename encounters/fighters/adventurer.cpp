// A band of adventurers like the players' own: its roster, one line per type of member,
// then what the band is up to.
#include <algorithm>

#include "encounters/generators.h"

namespace quendrel {
namespace {

constexpr Noun kWarrior{"Warrior", "Warriors"};
constexpr Noun kMage{"Mage", "Magi"};
constexpr Noun kPriest{"Priest", "Priests"};
constexpr Noun kThief{"Thief/assassin", "Thief/assassins"};

// The rows of the activity table that take more than their text.
enum class Then { Nothing, AskForIdeas, TallTales, Recognition };

struct Activity {
  std::string_view text;
  Then then = Then::Nothing;
};

// Activity: d20; upper face, text, what follows.
// clang-format off
constexpr auto kActivity = MakeTable<Activity>("adventurers' activity", 20, {
    { 4, {"The band is out seeking adventure.",                                                Then::AskForIdeas}},
    { 8, {"The band tries to recruit the characters for an expedition."}},
    {10, {"The band wants a leader.  They will court any character with charisma or diplomacy."}},
    {12, {"The band, fresh from an adventure, is telling tall tales.  ",                       Then::TallTales}},
    {15, {"The band is fresh from an adventure.  Tight-lipped, they pass by."}},
    {18, {"Drunken adventurers abuse the characters."}},
    {20, {{},                                                                                  Then::Recognition}},
});

// Whether the band is right about the characters it thinks it knows.
constexpr auto kRecognition = TextTable("recognition", 20, {
    {15, "The band takes the characters for people they know, and they are mistaken."},
    {20, "The band recognizes the characters for who they are, and they are right."},
});
// clang-format on

constexpr std::string_view kAskForIdeas = "  They will ask the characters for ideas.";

}  // namespace

void Adventurer(Desk& desk) {
  desk.Heading(" Adventurer");
  desk.Line("");

  constexpr Dice kBand{2, 8, 0, "band size"};
  const int band = desk.Roll(kBand);
  desk.Roll4 = band;
  const int warriors = desk.d(10, "warriors");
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
    desk.EncounterText = "Band of ";
    AppendNumber(desk.EncounterText, band);
    desk.EncounterText.append(" warrior adventurers.");
    desk.Line(desk.EncounterText);
  }
  desk.Line("");

  const Rolled<Activity> activity = desk.RollFace(kActivity);
  desk.Roll1 = activity.face;
  desk.EncounterText = activity.value.text;
  switch (activity.value.then) {
    case Then::Nothing: break;
    case Then::AskForIdeas:
      // The heading line is written; the click's roll is not needed any more.
      desk.EncounterRoll = desk.d(100, "asking for ideas");
      if (desk.EncounterRoll <= 75) desk.EncounterText.append(kAskForIdeas);
      break;
    case Then::TallTales:
      AppendNumber(desk.EncounterText, desk.d(100, "truth in the tales"));
      desk.EncounterText.append("% of which are true.");
      break;
    case Then::Recognition: {
      const Rolled<std::string_view> recognition = desk.RollFace(kRecognition);
      desk.Roll1 = recognition.face;
      desk.EncounterText = recognition.value;
      break;
    }
  }
  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
