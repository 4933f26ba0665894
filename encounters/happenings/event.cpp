// A small mishap or find that befalls a character in the street: dishwater from a
// window, a pothole, mud from a wagon, something lying in the gutter, a scream.
#include "encounters/clause.h"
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
constexpr auto kMishaps = MakeTable<Mishap>("mishap", 20)({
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
constexpr auto kFoundItems = MakeTable<FoundItem>("found item", 20)({
    { 3, {"a map showing the way to a secret door",        Find::Item}},
    { 5, {"a map leading to a treasure",                   Find::Item}},
    { 6, {"a map marking a buried cache of arms",          Find::Item}},
    {10, {{},                                              Find::Money}},  // the gold, counted
    {15, {"a fine garment such as the upper classes wear", Find::Item}},
    {20, {"a message written in the tongue of the ",       Find::Message}},
});
// clang-format on

// Tens of gold pieces lying in the street: $20 to $50.
constexpr Dice kGold{1, 4, 1, "tens of gold"};

// How the beaten woman reacts: d20, after the scream; upper face of each row, end of
// the sentence.
// clang-format off
constexpr auto kReactions = MakeTable<Clause>("woman's reaction", 20)({
    { 7, {"stays kneeling on the ground and weeps."}},
    {10, {"runs to hug her children."}},
    {14, {"hurries the children out of harm's way."}},
    {18, {"snatches up a broom and beats the man with it."}},
    {20, {"snatches up a broom and beats the characters with it for meddling."}},
});
// clang-format on

// What the scream was: d20; upper face of each row, the reaction that follows (its face in
// Roll1), text.
// clang-format off
constexpr auto kScreamOutcomes = MakeTable<Clause>("scream", 20)({
    {10, {                            "a man hard at work with knife and saw in a rough surgery, "
                                      "his patient strapped to a table and armed warriors standing "
                                      "guard.  The warriors warn the characters not to interfere."}},
    {20, {{kReactions, &Desk::Roll1}, "a drunken man beating a woman while their children look on.  "
                                      "Seeing the characters, she "}},
});
// clang-format on

}  // namespace

void Event(Desk& desk) {
  desk.Heading(" Event");
  desk.Line("");

  std::string& text = desk.EncounterText;
  const Mishap& mishap = desk.Roll(kMishaps, desk.Roll1);
  text = mishap.text;

  switch (mishap.next) {
    case Next::Sentence: break;
    case Next::Find: {
      const FoundItem& item = desk.Roll(kFoundItems, desk.Roll1);
      switch (item.find) {
        case Find::Item: Append(text, item.text, " in the street."); break;
        case Find::Money: Append(text, '$', desk.Roll(kGold), "0 in gold in the street."); break;
        case Find::Message:
          Append(text, item.text, Non_humans(desk, false), " in the street.");
          break;
      }
      break;
    }
    case Next::Scream: {
      Tell(desk, text, desk.Roll(kScreamOutcomes, desk.Roll1));
      break;
    }
  }

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
