// A beast loose in the street: escaped, cornered by the guard, straying, fighting the
// dogs over food, offered for sale; or a swarm of bees, which is no entry of the table.
#include "encounters/clause.h"
#include "encounters/creatures/animals.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// A situation: its opening, whether a beast is drawn to stand after it, and the rest,
// which may take a turn of its own; the turn's face stays in Roll1.
struct Situation {
  std::string_view opening;
  bool beast;
  Clause rest;
};

// The turns each situation can take, read on a d20 after the beast is drawn, stand
// after the situations, declared here so that the situations may name them.
extern const Table<Clause, 4> kEscape;
extern const Table<Clause, 4> kCornered;
extern const Table<Clause, 3> kStray;
extern const Table<Clause, 3> kBees;

// clang-format off
// Situation: d20; upper face, opening, beast; then the rest and its turn.
constexpr auto kSituations = MakeTable<Situation>("animal situation", 20)({
    { 3, {"Escaped ", true,
          {" is heading straight for the character.  ", {kEscape, &Desk::Roll1}}}},
    { 5, {"Town guards have ringed in an angry ", true,
          {" and are trying to capture it.  ", {kCornered, &Desk::Roll1}}}},
    { 9, {"This ", true,
          {" is roaming the street with no one minding it.  ", {kStray, &Desk::Roll1}}}},
    {11, {"This lone ", true,
          {" follows the character and takes him for its new master."}}},
    {16, {"A pack of stray dogs is squabbling with this ", true,
          {" over a scrap of food."}}},
    {18, {"Swarming bees ", false,
          {"", {kBees, &Desk::Roll1}}}},
    {20, {"A travelling peddler is offering this ", true,
          {" for sale."}}},
});
// clang-format on

// How the scene goes on after the situation. The urchin rows count the urchins after
// their text.
constexpr Dice kUrchins{1, 11, 1, "urchins"};  // 2 to 12
constexpr Number kPursuers{kUrchins, " urchins."};
constexpr Number kGang{kUrchins, " urchins, hoping for some sport."};

// clang-format off
// After the escaped beast: upper face, sentence (or its opening), the urchins.
constexpr Table<Clause, 4> kEscape = MakeTable<Clause>("escaped animal", 20)({
    {10, "It dodges nimbly around the people in its path."},
    {14, "It tramples through whatever stands in its way."},
    {19, {"In hot pursuit come ", {}, Tell<kPursuers>}},
    {20, "It looks rabid.  The crowd flees screaming."},
});
// clang-format on

// After the guards' attempt at capture: upper face, sentence.
constexpr Table<Clause, 4> kCornered = MakeTable<Clause>("cornered animal", 20)({
    {10, "They have it pinned against a wall."                                               },
    {15, "It is being herded into an alley by the characters."                               },
    {17, "The guards are pressing bystanders into helping.  Now they ask the characters too."},
    {20, "The beast is about to maul a woman standing nearby."                               },
});

// clang-format off
// After the beast that roams unattended: upper face, sentence (or its opening), the
// urchins.
constexpr Table<Clause, 3> kStray = MakeTable<Clause>("stray animal", 20)({
    { 7, "Onlookers stare at it, but nobody does anything."},
    {16, {"Trailing after it is a gang of ", {}, Tell<kGang>}},
    {20, "Its owner comes rushing up from far down the street, shouting."},
});
// clang-format on

// Continues "Swarming bees ": upper face, clause.
constexpr Table<Clause, 3> kBees = MakeTable<Clause>("bee swarm", 20)({
    {8,  "are upsetting the caravan beasts and their drivers, and the traffic is blocked."},
    {15, "have settled on the wall of a shop, and the shopkeeper is in a panic."          },
    {20, "are passing the party and will spook any animals they come near."               },
});

}  // namespace

void Animal(Desk& desk) {
  desk.Heading(" Animal");
  std::string& text = desk.EncounterText;
  const Situation& situation = desk.Roll(kSituations, desk.Roll1);
  const std::string_view beast = situation.beast ? Animals(desk) : "";
  text.clear();
  Append(text, situation.opening, beast);
  Tell(desk, text, situation.rest);
  desk.Paragraph();
}

}  // namespace quendrel
