// One or two drunks in the street, or people who only look drunk. The scene is told
// for whoever asks for it: the townsperson table, drunk peasants and sailors, and a
// deity walking the streets incognito.
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// A follow-on row: its text, and for the two rows that can take a twist, the sentence
// a d10 of 1 adds and what that d10 is called in the trace.
struct Sequel {
  Forms text;
  std::string_view further = {};
  std::string_view furtherName = {};
};

struct Scene {
  TableView<Sequel> then;  // none where the scene is whole
  Forms text;
};

// clang-format off
// Drunk's reaction: d20; upper face, one drunk, two; completes "...by accident, and ".
constexpr auto kReaction = MakeTable<Sequel>("drunk's reaction", 20, {
    { 8, {{"turns belligerent.",
           "turn belligerent."}}},
    {12, {{"is full of apologies.",
           "are full of apologies."}}},
    {15, {{"ignores the character.",
           "ignore the character."}}},
    {20, {{"accuses the character of robbing him.",
           "accuse the character of robbing them."}}},
});

// Drug: d20; upper face, one dealer, two, the twist, its d10's name.
constexpr auto kDrug = MakeTable<Sequel>("drug", 20, {
    { 7, {{"The drug is genuine but contaminated.  Anyone who takes it must make a saving "
           "throw against illness."}}},
    {10, {{"The drug is very pure: it comes from a powerful noble's diverted shipment, which "
           "the dealer is dumping.",
           "The drug is very pure: it comes from a powerful noble's diverted shipment, which "
           "the dealers are dumping."},
          "  Whoever buys it will be hunted down by the noble's forces.", "noble's forces"}},
    {20, {{"The drug is a fake, nothing but dung and straw or the like."}}},
});

// Drunk's misfortune: d20; upper face, for one or two; completes "...a drunk being ".
constexpr auto kVictim = MakeTable<Sequel>("drunk's misfortune", 20, {
    { 5, {{"mugged."}}},
    {12, {{"robbed, though without violence."}}},
    {20, {{"harassed by urchins."}}},
});

// Impostor: d20; upper face, one, two, the twist, its d10's name; completes "...he is "
// (they are).
constexpr auto kImpostor = MakeTable<Sequel>("impostor", 20, {
    { 5, {{"an underground recruiter for a political faction, and he is after the character.",
           "underground recruiters for a political faction, and they are after the character."}}},
    { 9, {{"an assassin on a mission.",
           "assassins on a mission."},
          "  The character is the target.", "assassin's target"}},
    {15, {{"a townsperson on the run from pursuers, in need of help.",
           "townspeople on the run from pursuers, in need of help."}}},
    {19, {{"a townsperson who is dying.",
           "townspeople who are dying."}}},
    {20, {{"an agent of the town guard.",
           "agents of the town guard."}}},
});

// Drunk scene: d20; upper face, follow-on, one drunk, two drunks.
constexpr auto kScene = MakeTable<Scene>("drunk scene", 20, {
    {10, {kReaction, {"A drunk staggers into the character by accident, and ",
                      "Two drunks stagger into the character by accident, and "}}},
    {13, {{},        {"A drunk picks a fight with the character.",
                      "Two drunks pick a fight with the character."}}},
    {14, {kDrug,     {"A drug dealer offers the character a black-market narcotic.  ",
                      "Two drug dealers offer the character a black-market narcotic.  "}}},
    {17, {kVictim,   {"The character watches a drunk being ",
                      "The character watches two drunks being "}}},
    {18, {{},        {"A drunk rambles uselessly at the character.",
                      "Two drunks ramble uselessly at the character."}}},
    {19, {kImpostor, {"This is no drunk at all, only someone pretending; he is ",
                      "These are no drunks at all, only pretenders; they are "}}},
    {20, {{},        {"A drugged noble who has just escaped his captors needs help.",
                      "Two drugged nobles who have just escaped their captors need help."}}},
});
// clang-format on

}  // namespace

// Roll5 keeps the number of drunks, Roll1 the last d20 of the call and Roll3 the d10 of
// a twist, when one is drawn.
void Drunk(Desk& desk, std::string& target) {
  desk.Roll5 = desk.d(2, "drunks");
  const Rolled<Scene> scene = desk.RollFace(kScene);
  desk.Roll1 = scene.face;
  target = scene.value.text.For(desk.Roll5);
  if (scene.value.then.rows.empty()) return;

  const Rolled<Sequel> followOn = desk.RollFace(scene.value.then);
  desk.Roll1 = followOn.face;
  target.append(followOn.value.text.For(desk.Roll5));
  if (followOn.value.further.empty()) return;
  desk.Roll3 = desk.d(10, followOn.value.furtherName);
  if (desk.Roll3 == 1) target.append(followOn.value.further);
}

}  // namespace quendrel
