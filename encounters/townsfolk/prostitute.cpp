// Street-walkers, brothel girls and brothel guards: propositions, pleas for help,
// quarrels, a guard's accusation and a girl on the run.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

constexpr Number kGuards{{1, 3, 1, "brothel guards"}, " brothel guards."};

// clang-format off
// Followed: d10; upper face, whether a guard from her house shadows her.
constexpr auto kFollowed = MakeTable<Clause>("followed", 10)({
    { 2, {"  A guard from her brothel is secretly following her."}},
    {10, {""}},
});

// Approach: d20; upper face, follow-on, who approaches the character.
constexpr auto kApproach = MakeTable<Clause>("approach", 20)({
    { 7, {           "A street-walker who is being harassed by a brothel bouncer asks the "
                     "character for help."}},
    {14, {           "A street-walker propositions the character."}},
    {18, {kFollowed, "A girl from a brothel is moonlighting on the street, away from her "
                     "house."}},
    {20, {           "A prostitute touting for a brothel of exotic tastes approaches the "
                     "character."}},
});

// Quarrel: d20; upper face, who quarrels.
constexpr auto kQuarrel = MakeTable<Clause>("quarrel", 20)({
    { 6, {"Prostitutes from the same brothel are quarrelling over which of them is favoured."}},
    {11, {"Prostitutes from rival brothels trade blows over insults."}},
    {20, {"Two street-walkers fight like cats over their territory."}},
});

// Accusation: d20; upper face, what the guard accuses the character of.
constexpr auto kAccusation = MakeTable<Clause>("accusation", 20)({
    { 7, {"of mistreating one of the girls."}},
    {14, {"of having stolen one of the girls."}},
    {20, {"of trying to take one of the girls away."}},
});

// Flight: d20; upper face, follow-on, how the runaway goes on.
constexpr auto kFlight = MakeTable<Clause>("flight", 20)({
    {10, {Tell<kGuards>, "She is being chased by "}},
    {16, {               "She is hysterical with fear."}},
    {20, {               "She hands him a note naming a meeting place and a reward, then flees."}},
});

// Prostitute: d20; upper face, follow-on, the row's own text (an opener ends with the
// space its follow-on needs).
constexpr auto kProstitute = MakeTable<Clause>("prostitute", 20)({
    { 8, {kApproach,   ""}},
    {13, {             "A young girl touts for a brothel, while one of its guards keeps a "
                       "discreet watch over her."}},
    {16, {kQuarrel,    ""}},
    {19, {kAccusation, "A brothel guard claims to know the character and accuses him "}},
    {20, {kFlight,     "A girl who has fled from a brothel runs up to one of the characters "
                       "and begs him for help.  "}},
});
// clang-format on

}  // namespace

void Prostitute(Desk& desk) {
  desk.Heading(" Prostitute");
  desk.EncounterText.clear();
  Tell(desk, desk.EncounterText, desk.Roll(kProstitute));
  desk.Paragraph();
}

}  // namespace quendrel
