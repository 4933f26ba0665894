// Something already under way in the street when the characters arrive: a fire, a
// duel, a raid, a jam of carts or a secret group about its business.
#include "encounters/generators.h"

namespace quendrel {
namespace {

// How a happening's row becomes the paragraph.
enum class Tail {
  None,         // the row's text is the whole paragraph
  Minutes,      // the text opens, the d10 gives the minutes of delay
  SecretEnding  // the text names the group, the d20 says what it does
};

struct Happening {
  std::string_view text;
  Tail tail = Tail::None;
};

// Happenings: d100; upper face of each row, text (or opening), how it ends where it does
// not end with its text.
// clang-format off
constexpr auto kHappenings = MakeTable<Happening>("happening", 100)({
    { 10, {"A building on the street is on fire, and flames and smoke pour from its windows."}},
    { 12, {"Two wizards are fighting a duel of spells in the middle of the street."}},
    { 14, {"Rival factions are brawling in the street."}},
    { 22, {"A caravan of wagons and beasts blocks the street."}},
    { 25, {"A public trial is being held in the street, before a gathered crowd."}},
    { 28, {"A public execution is taking place before a gathered crowd."}},
    { 29, {"A coup is under way: armed men are moving to overthrow the city's rulers."}},
    { 34, {"A traffic jam brings all movement in the street to a halt, delaying the characters "
           "by ", Tail::Minutes}},
    { 37, {"Guards have set up a checkpoint across the street.  They stop every passer-by and "
           "question each one closely.  Their questions are about something the characters "
           "know."}},
    { 41, {"The men of a rival merchant are raiding a merchant's shop."}},
    { 47, {"The police are raiding a den of criminals."}},
    { 56, {"Two warriors are fighting a duel in the street."}},
    { 58, {"An agitator is stirring up the crowd to riot."}},
    { 61, {"An assassination attempt takes place before the characters' eyes."}},
    { 63, {"Young nobles race their horses recklessly down the street."}},
    { 66, {"Someone is trying to abduct a passer-by."}},
    { 67, {"The army has been put on alert."}},
    { 76, {"The characters witness a theft."}},
    { 79, {"The funeral procession of a notable person passes along the street."}},
    { 81, {"A mob is rampaging through the street."}},
    { 82, {"The characters witness a mugging."}},
    { 85, {"Hunters are bringing a caged beast through the street."}},
    { 88, {"The watch is rounding up and arresting prostitutes."}},
    { 91, {"Two drunks are fighting in the street."}},
    { 93, {"The characters come upon a corpse, badly hidden."}},
    { 95, {"A slave runs past, fleeing from slavers."}},
    { 97, {"An animal has got loose and is running amok in the street."}},
    { 98, {"A physician is tending the victim of an accident."}},
    {100, {"A secret society, sect, spy ring or band of assassins ", Tail::SecretEnding}},
});
// clang-format on

// What the secret group does: d20; upper face of each row, end of the sentence.
constexpr auto kSecretEndings = TextTable("secret group", 20)({
    {5,  "is holding a meeting, and the characters stumble right into it."},
    {10, "passes one of the characters a message by mistake."             },
    {17, "is shadowing the characters, taking them for enemies."          },
    {20, "tries to recruit the characters."                               },
});

constexpr Dice kMinutes{1, 10, 0, "minutes of delay"};

}  // namespace

void Already(Desk& desk) {
  desk.Heading(" Already Occurring");

  // All three dice fall on every call, whichever happening comes up.
  const Happening& happening = desk.Roll(kHappenings, desk.EncounterRoll);
  const std::string_view ending = desk.Roll(kSecretEndings, desk.Roll1);
  desk.Roll3 = desk.Roll(kMinutes);

  std::string& text = desk.EncounterText;
  text.clear();
  switch (happening.tail) {
    case Tail::None: Append(text, happening.text); break;
    case Tail::Minutes: Append(text, happening.text, desk.Roll3, " minutes."); break;
    case Tail::SecretEnding: Append(text, happening.text, ending); break;
  }

  desk.Paragraph();
}

}  // namespace quendrel
