// A beast loose in the street: escaped, cornered by the guard, straying, fighting the
// dogs over food, offered for sale; or a swarm of bees, which is no entry of the table.
#include "encounters/creatures/animals.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// A sentence that follows the situation; the urchin rows set their count in it, right
// after `text`, and close with `afterCount`.
struct Sequel {
  std::string_view text;
  std::string_view afterCount = {};
};

constexpr Dice kUrchins{1, 11, 1, "urchins"};  // 2 to 12

// Follows the escaped beast: d20.
// clang-format off
constexpr auto kEscape = MakeTable<Sequel>("escaped animal", 20, {
    // upper face, sentence
    {10, {"It dodges nimbly around the people in its path."}},
    {14, {"It tramples through whatever stands in its way."}},
    {19, {"In hot pursuit come ", " urchins."}},
    {20, {"It looks rabid.  The crowd flees screaming."}},
});

// Follows the guards' attempt at capture: d20.
constexpr auto kCornered = MakeTable<Sequel>("cornered animal", 20, {
    // upper face, sentence
    {10, {"They have it pinned against a wall."}},
    {15, {"It is being herded into an alley by the characters."}},
    {17, {"The guards are pressing bystanders into helping.  Now they ask the characters too."}},
    {20, {"The beast is about to maul a woman standing nearby."}},
});

// Follows the beast that roams unattended: d20.
constexpr auto kStray = MakeTable<Sequel>("stray animal", 20, {
    // upper face, sentence
    { 7, {"Onlookers stare at it, but nobody does anything."}},
    {16, {"Trailing after it is a gang of ", " urchins, hoping for some sport."}},
    {20, {"Its owner comes rushing up from far down the street, shouting."}},
});

// Continues "Swarming bees ": d20.
constexpr auto kBees = MakeTable<Sequel>("bee swarm", 20, {
    // upper face, clause
    { 8, {"are upsetting the caravan beasts and their drivers, and the traffic is blocked."}},
    {15, {"have settled on the wall of a shop, and the shopkeeper is in a panic."}},
    {20, {"are passing the party and will spook any animals they come near."}},
});
// clang-format on

// A situation: its opening, whether a beast is drawn to stand after it, the words that
// close it, and the table that follows, if any.
struct Situation {
  std::string_view opening;
  bool beast;
  std::string_view closing;
  TableView<Sequel> then = {};
};

// clang-format off
constexpr auto kSituations = MakeTable<Situation>("animal situation", 20, {
    // upper face, opening, beast, closing, follow-on
    { 3, {"Escaped ",                                      true,  " is heading straight for the character.  ",                kEscape}},
    { 5, {"Town guards have ringed in an angry ",          true,  " and are trying to capture it.  ",                         kCornered}},
    { 9, {"This ",                                         true,  " is roaming the street with no one minding it.  ",         kStray}},
    {11, {"This lone ",                                    true,  " follows the character and takes him for its new master."}},
    {16, {"A pack of stray dogs is squabbling with this ", true,  " over a scrap of food."}},
    {18, {"Swarming bees ",                                false, {},                                                         kBees}},
    {20, {"A travelling peddler is offering this ",        true,  " for sale."}},
});
// clang-format on

}  // namespace

void Animal(Desk& desk) {
  desk.Heading(" Animal");
  desk.Roll1 = desk.d(kSituations.die, kSituations.name);
  const Situation& situation = desk.Pick(kSituations, desk.Roll1);
  desk.EncounterText = situation.opening;
  if (situation.beast) desk.EncounterText += Animals(desk);
  desk.EncounterText += situation.closing;
  if (situation.then.die != 0) {
    desk.Roll1 = desk.d(situation.then.die, situation.then.name);
    const Sequel& then = desk.Pick(situation.then, desk.Roll1);
    desk.EncounterText += then.text;
    if (!then.afterCount.empty()) {
      AppendNumber(desk.EncounterText, desk.Roll(kUrchins));
      desk.EncounterText += then.afterCount;
    }
  }
  desk.Paragraph();
}

}  // namespace quendrel
