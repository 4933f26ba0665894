// Street-walkers, brothel girls and brothel guards: propositions, pleas for help,
// quarrels, a guard's accusation and a girl on the run.
#include "encounters/clause.h"
#include "encounters/generators.h"

namespace quendrel {
namespace {

// The prostitute table is drawn first; its follow-ons stand after it, in the order of
// its rows, declared here so that the rows may name them.
extern const Table<Clause, 4> kApproach;
extern const Table<Clause, 2> kFollowed;
extern const Table<Clause, 3> kQuarrel;
extern const Table<Clause, 3> kAccusation;
extern const Table<Clause, 3> kFlight;

// clang-format off
// Prostitute: d20; upper face, the row's own text (an opener ends with the space its
// follow-on needs), follow-on.
constexpr auto kProstitute = MakeTable<Clause>("prostitute", 20)({
    { 8, {"", kApproach}},
    {13, {"A young girl touts for a brothel, while one of its guards keeps a discreet watch "
          "over her."}},
    {16, {"", kQuarrel}},
    {19, {"A brothel guard claims to know the character and accuses him ", kAccusation}},
    {20, {"A girl who has fled from a brothel runs up to one of the characters and begs him "
          "for help.  ", kFlight}},
});

// Approach: d20; upper face, who approaches the character, follow-on.
constexpr Table<Clause, 4> kApproach = MakeTable<Clause>("approach", 20)({
    { 7, {"A street-walker who is being harassed by a brothel bouncer asks the character for "
          "help."}},
    {14, {"A street-walker propositions the character."}},
    {18, {"A girl from a brothel is moonlighting on the street, away from her house.",
          kFollowed}},
    {20, {"A prostitute touting for a brothel of exotic tastes approaches the character."}},
});
// clang-format on

// Followed: d10; upper face, whether a guard from her house shadows her.
constexpr Table<Clause, 2> kFollowed = MakeTable<Clause>("followed", 10)({
    {2,  "  A guard from her brothel is secretly following her."},
    {10, ""                                                     },
});

// Quarrel: d20; upper face, who quarrels.
constexpr Table<Clause, 3> kQuarrel = MakeTable<Clause>("quarrel", 20)({
    {6,  "Prostitutes from the same brothel are quarrelling over which of them is favoured."},
    {11, "Prostitutes from rival brothels trade blows over insults."                        },
    {20, "Two street-walkers fight like cats over their territory."                         },
});

// Accusation: d20; upper face, what the guard accuses the character of.
constexpr Table<Clause, 3> kAccusation = MakeTable<Clause>("accusation", 20)({
    {7,  "of mistreating one of the girls."        },
    {14, "of having stolen one of the girls."      },
    {20, "of trying to take one of the girls away."},
});

constexpr Number kGuards({1, 3, 1, "brothel guards"}, " brothel guards.");

// clang-format off
// Flight: d20; upper face, how the runaway goes on, what comes last.
constexpr Table<Clause, 3> kFlight = MakeTable<Clause>("flight", 20)({
    {10, {"She is being chased by ", {}, Tell<kGuards>}},
    {16, "She is hysterical with fear."},
    {20, "She hands him a note naming a meeting place and a reward, then flees."},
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
