// A small mishap or find that befalls a character in the street: dishwater from a
// window, a pothole, mud from a wagon, something lying in the gutter, a scream.
#include "encounters/creatures/non_humans.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// What the mishap d20 leads to.
enum class Next { Sentence, Find, Scream };

struct Mishap {
  std::string_view text;  // the whole sentence, or the opening a follow-on completes
  Next next;
};

// Mishaps: d20; upper face of each row, sentence or opening, what follows.
// clang-format off
constexpr auto kMishaps = MakeTable<Mishap>("mishap", 20, {
    { 3, {"Someone empties a basin of dishwater out of a window above, drenching one of the characters.", Next::Sentence}},
    { 4, {"The contents of a chamber pot come pouring down from above onto one of the characters.",    Next::Sentence}},
    { 5, {"Masonry breaks loose from a roof and comes crashing down beside one of the characters.",     Next::Sentence}},
    { 9, {"One of the characters stumbles into a pothole.",                                             Next::Sentence}},
    {11, {"One of the characters finds ",                                                               Next::Find}},
    {13, {"One of the characters discovers that he has mislaid one of his belongings.",                 Next::Sentence}},
    {17, {"A passing wagon splashes the characters with mud.",                                          Next::Sentence}},
    {20, {"A scream rings out from a nearby alley.  Investigating, the characters find ",               Next::Scream}},
});
// clang-format on

// What a found item needs besides its own text.
enum class Find { Item, Money, Message };

struct FoundItem {
  std::string_view text;  // the item, or the opening of the message
  Find find;
};

// Found items: d20; upper face of each row, item, what it needs.
// clang-format off
constexpr auto kFoundItems = MakeTable<FoundItem>("found item", 20, {
    { 3, {"a map showing the way to a secret door",        Find::Item}},
    { 5, {"a map leading to a treasure",                   Find::Item}},
    { 6, {"a map marking a buried cache of arms",          Find::Item}},
    {10, {"",                                              Find::Money}},
    {15, {"a fine garment such as the upper classes wear", Find::Item}},
    {20, {"a message written in the tongue of the ",       Find::Message}},
});
// clang-format on

// Tens of gold pieces lying in the street: $20 to $50.
constexpr Dice kGold{1, 4, 1, "tens of gold"};

struct ScreamOutcome {
  std::string_view text;
  bool reaction;  // a further d20 tells how the woman takes it
};

// What the scream was: d20; upper face of each row, text, whether her reaction follows.
// clang-format off
constexpr auto kScreamOutcomes = MakeTable<ScreamOutcome>("scream", 20, {
    {10, {"a man hard at work with knife and saw in a rough surgery, "
          "his patient strapped to a table and armed warriors standing guard.  "
          "The warriors warn the characters not to interfere.",                          false}},
    {20, {"a drunken man beating a woman while their children look on.  Seeing the characters, she ", true}},
});

// How the beaten woman reacts: d20; upper face of each row, end of the sentence.
constexpr auto kReactions = TextTable("woman's reaction", 20, {
    { 7, "stays kneeling on the ground and weeps."},
    {10, "runs to hug her children."},
    {14, "hurries the children out of harm's way."},
    {18, "snatches up a broom and beats the man with it."},
    {20, "snatches up a broom and beats the characters with it for meddling."},
});
// clang-format on

}  // namespace

void Event(Desk& desk) {
  desk.Heading(" Event");
  desk.Line("");

  const Rolled<Mishap> mishap = desk.RollFace(kMishaps);
  desk.Roll1 = mishap.face;
  desk.EncounterText = mishap.value.text;

  switch (mishap.value.next) {
    case Next::Sentence: break;
    case Next::Find: {
      const Rolled<FoundItem> item = desk.RollFace(kFoundItems);
      desk.Roll1 = item.face;
      desk.EncounterText.append(item.value.text);
      switch (item.value.find) {
        case Find::Item: break;
        case Find::Money:
          desk.EncounterText.append("$");
          AppendNumber(desk.EncounterText, desk.Roll(kGold));
          desk.EncounterText.append("0 in gold");
          break;
        case Find::Message: desk.EncounterText.append(Non_humans(desk, false)); break;
      }
      desk.EncounterText.append(" in the street.");
      break;
    }
    case Next::Scream: {
      const Rolled<ScreamOutcome> outcome = desk.RollFace(kScreamOutcomes);
      desk.Roll1 = outcome.face;
      desk.EncounterText.append(outcome.value.text);
      if (outcome.value.reaction) {
        const Rolled<std::string_view> reaction = desk.RollFace(kReactions);
        desk.Roll1 = reaction.face;
        desk.EncounterText.append(reaction.value);
      }
      break;
    }
  }

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
