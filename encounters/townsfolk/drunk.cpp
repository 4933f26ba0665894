// One or two drunks in the street, or people who only look drunk. The scene is told
// for whoever asks for it: the townsperson table, drunk peasants and sailors, and a
// deity walking the streets incognito.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// Every text is told in the form of the number of drunks. The scene's follow-ons stand
// after it, and after them the twists two of them may take, declared here so that the
// rows may name them.
extern const Table<Clause, 4> kReaction;
extern const Table<Clause, 3> kDrug;
extern const Table<Clause, 3> kVictim;
extern const Table<Clause, 5> kImpostor;
extern const Table<Clause, 2> kNoblesForces;
extern const Table<Clause, 2> kAssassinsTarget;

// clang-format off
// Drunk scene: d20; upper face, one drunk, two drunks, follow-on (its face kept in Roll1
// too).
constexpr auto kScene = MakeTable<Clause>("drunk scene", 20)({
    {10, {{"A drunk staggers into the character by accident, and ",
           "Two drunks stagger into the character by accident, and "}, {kReaction, &Desk::Roll1}}},
    {13, {"A drunk picks a fight with the character.",
          "Two drunks pick a fight with the character."}},
    {14, {{"A drug dealer offers the character a black-market narcotic.  ",
           "Two drug dealers offer the character a black-market narcotic.  "},
          {kDrug, &Desk::Roll1}}},
    {17, {{"The character watches a drunk being ",
           "The character watches two drunks being "}, {kVictim, &Desk::Roll1}}},
    {18, {"A drunk rambles uselessly at the character.",
          "Two drunks ramble uselessly at the character."}},
    {19, {{"This is no drunk at all, only someone pretending; he is ",
           "These are no drunks at all, only pretenders; they are "}, {kImpostor, &Desk::Roll1}}},
    {20, {"A drugged noble who has just escaped his captors needs help.",
          "Two drugged nobles who have just escaped their captors need help."}},
});

// Drunk's reaction: d20; upper face, one drunk, two; completes "...by accident, and ".
constexpr Table<Clause, 4> kReaction = MakeTable<Clause>("drunk's reaction", 20)({
    { 8, {"turns belligerent.",                    "turn belligerent."}},
    {12, {"is full of apologies.",                 "are full of apologies."}},
    {15, {"ignores the character.",                "ignore the character."}},
    {20, {"accuses the character of robbing him.", "accuse the character of robbing them."}},
});

// Drug: d20; upper face, one dealer, two, the twist.
constexpr Table<Clause, 3> kDrug = MakeTable<Clause>("drug", 20)({
    { 7, {"The drug is genuine but contaminated.  Anyone who takes it must make a saving "
          "throw against illness."}},
    {10, {{"The drug is very pure: it comes from a powerful noble's diverted shipment, which "
           "the dealer is dumping.",
           "The drug is very pure: it comes from a powerful noble's diverted shipment, which "
           "the dealers are dumping."},
          {kNoblesForces, &Desk::Roll3}}},
    {20, {"The drug is a fake, nothing but dung and straw or the like."}},
});
// clang-format on

// Drunk's misfortune: d20; upper face, for one or two; completes "...a drunk being ".
constexpr Table<Clause, 3> kVictim = MakeTable<Clause>("drunk's misfortune", 20)({
    {5,  "mugged."                         },
    {12, "robbed, though without violence."},
    {20, "harassed by urchins."            },
});

// clang-format off
// Impostor: d20; upper face, one, two, the twist; completes "...he is " (they are).
constexpr Table<Clause, 5> kImpostor = MakeTable<Clause>("impostor", 20)({
    { 5, {"an underground recruiter for a political faction, and he is after the character.",
          "underground recruiters for a political faction, and they are after the character."}},
    { 9, {{"an assassin on a mission.", "assassins on a mission."},
          {kAssassinsTarget, &Desk::Roll3}}},
    {15, {"a townsperson on the run from pursuers, in need of help.",
          "townspeople on the run from pursuers, in need of help."}},
    {19, {"a townsperson who is dying.", "townspeople who are dying."}},
    {20, {"an agent of the town guard.", "agents of the town guard."}},
});
// clang-format on

// The twists: d10; upper face, the sentence a 1 adds.
constexpr Table<Clause, 2> kNoblesForces = MakeTable<Clause>("noble's forces", 10)({
    {1,  "  Whoever buys it will be hunted down by the noble's forces."},
    {10, ""                                                            },
});

constexpr Table<Clause, 2> kAssassinsTarget = MakeTable<Clause>("assassin's target", 10)({
    {1,  "  The character is the target."},
    {10, ""                              },
});

}  // namespace

// Roll5 keeps the number of drunks, Roll1 the last d20 of the call and Roll3 the d10 of
// a twist, when one is drawn.
void Drunk(Desk& desk, std::string& target) {
  desk.Roll5 = desk.d(2, "drunks");
  target.clear();
  Tell(desk, target, desk.Roll(kScene, desk.Roll1), desk.Roll5);
}

}  // namespace quendrel
