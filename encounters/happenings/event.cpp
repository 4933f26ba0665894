// A small mishap or find that befalls a character in the street: dishwater from a
// window, a pothole, mud from a wagon, something lying in the gutter, a scream.
#include "encounters/clause.h"
#include "encounters/creatures/non_humans.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// The mishap's follow-ons stand after it, declared here so that its rows may name them.
// Every d20 of the kind lands in Roll1.
extern const Table<Clause, 6> kFoundItems;
extern const Table<Clause, 2> kScreamOutcomes;
extern const Table<Clause, 5> kReactions;

// clang-format off
// Mishaps: d20; upper face of each row, sentence or opening, follow-on.
constexpr auto kMishaps = MakeTable<Clause>("mishap", 20)({
    { 3, {"Someone empties a basin of dishwater out of a window above, drenching one of the "
          "characters."}},
    { 4, {"The contents of a chamber pot come pouring down from above onto one of the "
          "characters."}},
    { 5, {"Masonry breaks loose from a roof and comes crashing down beside one of the "
          "characters."}},
    { 9, {"One of the characters stumbles into a pothole."}},
    {11, {"One of the characters finds ", {kFoundItems, &Desk::Roll1}}},
    {13, {"One of the characters discovers that he has mislaid one of his belongings."}},
    {17, {"A passing wagon splashes the characters with mud."}},
    {20, {"A scream rings out from a nearby alley.  Investigating, the characters find ",
          {kScreamOutcomes, &Desk::Roll1}}},
});
// clang-format on

// Tens of gold pieces lying in the street: $20 to $50.
constexpr Number kGold({1, 4, 1, "tens of gold"}, "0 in gold in the street.");

// A message in the tongue of a people: the people and where it lies.
void TongueOfThe(Desk& desk, std::string& text) {
  Append(text, Non_humans(desk, false), " in the street.");
}

// clang-format off
// Found items: d20; upper face of each row, the item and where it lies, or the opening
// of what follows.
constexpr Table<Clause, 6> kFoundItems = MakeTable<Clause>("found item", 20)({
    { 3, "a map showing the way to a secret door in the street."},
    { 5, "a map leading to a treasure in the street."},
    { 6, "a map marking a buried cache of arms in the street."},
    {10, {"$", {}, Tell<kGold>}},
    {15, "a fine garment such as the upper classes wear in the street."},
    {20, {"a message written in the tongue of the ", {}, TongueOfThe}},
});

// What the scream was: d20; upper face of each row, text, the reaction that follows.
constexpr Table<Clause, 2> kScreamOutcomes = MakeTable<Clause>("scream", 20)({
    {10, "a man hard at work with knife and saw in a rough surgery, his patient strapped to a "
         "table and armed warriors standing guard.  The warriors warn the characters not to "
         "interfere."},
    {20, {"a drunken man beating a woman while their children look on.  Seeing the "
          "characters, she ", {kReactions, &Desk::Roll1}}},
});
// clang-format on

// How the beaten woman reacts: d20, after the scream; upper face of each row, end of
// the sentence.
constexpr Table<Clause, 5> kReactions = MakeTable<Clause>("woman's reaction", 20)({
    {7,  "stays kneeling on the ground and weeps."                           },
    {10, "runs to hug her children."                                         },
    {14, "hurries the children out of harm's way."                           },
    {18, "snatches up a broom and beats the man with it."                    },
    {20, "snatches up a broom and beats the characters with it for meddling."},
});

}  // namespace

void Event(Desk& desk) {
  desk.Heading(" Event");
  desk.Line("");

  desk.EncounterText.clear();
  Tell(desk, desk.EncounterText, desk.Roll(kMishaps, desk.Roll1));

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
