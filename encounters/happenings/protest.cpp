// Labour and political unrest in the street: a shopkeeper's quarrel with his workers,
// a strike, a demonstration or a hostage siege, which the characters are often drawn
// into.
#include "encounters/generators.h"

namespace quendrel {
namespace {

// The four follow-on tables split their d20 alike: 1-10, 11-19 and 20 alone.
// clang-format off

// Table A, the shopkeeper's quarrel: how the quarrellers treat the characters.
constexpr auto kQuarrel = TextTable("quarrel's turn", 20)({
    {10, "They pay the characters no attention."},
    {19, "They call on the characters to judge between them."},
    {20, "The workers take the characters for the merchant's hired men and attack them."},
});

// Table B, the strike broken up: the manner of it, completing the opening.
constexpr auto kBreakUp = TextTable("strike broken up", 20)({
    {10, "peacefully."},
    {19, "violently.  Strikers are beaten and dragged away under arrest."},
    {20, "and, taking the characters for strikers, attack them too."},
});

// Table C, the demonstration: how it goes.
constexpr auto kDemonstration = TextTable("demonstration", 20)({
    {10, "The protest stays peaceful."},
    {19, "Agents move through the crowd, noting faces for arrests later."},
    {20, "A riot breaks out all around the characters."},
});

// Table D, the hostage siege: what the guards make of the characters.
constexpr auto kSiegeTurn = TextTable("siege's turn", 20)({
    {10, "The guards send the characters on their way."},
    {19, "The guards order the characters to help hold back the crowd."},
    {20, "The guards send the characters into the building to free the hostages."},
});

// The siege itself: d2, who holds whom, and where.
constexpr auto kSiege = TextTable("siege", 2)({
    {1, "Workers are holding their boss hostage in a house, and guards are besieging the building.  "},
    {2, "Slaves are holding their master hostage in a business, and guards are besieging the building.  "},
});

// clang-format on

struct Situation {
  std::string_view text;                  // the opening or the whole text
  FollowOn<std::string_view> siege = {};  // for the siege: its d2 gives the opening instead
  FollowOn<std::string_view> then = {};   // the follow-on table, if the situation has one
};

// Situations: d20; upper face of each row, text, siege, follow-on. The siege's d2 stays
// in Roll5, the follow-on's d20 in Roll1.
// clang-format off
constexpr auto kSituations = MakeTable<Situation>("protest", 20)({
    { 5, {"A shopkeeper stands in front of his shop, quarrelling loudly with his workers.  ", {},                     {kQuarrel,       &Desk::Roll1}}},
    {10, {"The workers of the quarter are on strike.  "
          "For the next two weeks goods will be scarce and dear."}},
    {13, {"Guards are breaking up a strike ",                                                 {},                     {kBreakUp,       &Desk::Roll1}}},
    {17, {"A crowd is demonstrating in front of a public building or temple.  ",              {},                     {kDemonstration, &Desk::Roll1}}},
    {19, {"The characters walk into the middle of a strike.  "
          "Strikers and strike-breakers alike turn on them and attack."}},
    {20, {{},                                                                                 {kSiege, &Desk::Roll5}, {kSiegeTurn,     &Desk::Roll1}}},
});
// clang-format on

}  // namespace

void Protest(Desk& desk) {
  desk.Heading(" Protest Group/strikers");
  desk.Line("");

  std::string& text = desk.EncounterText;
  const Situation& situation = desk.Roll(kSituations, desk.Roll1);
  text = situation.siege ? desk.Roll(situation.siege) : situation.text;
  if (situation.then) text += desk.Roll(situation.then);

  desk.Line(desk.EncounterText);
}

}  // namespace quendrel
