// One or two drunks in the street, or people who only look drunk. The scene is told
// for whoever asks for it: the townsperson table, drunk peasants and sailors, and a
// deity walking the streets incognito.
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// A follow-on row: its text, and for the two rows that can take a twist, the sentence
// a d10 of 1 adds and what that d10 is called in the trace.
struct FollowOn {
  Forms text;
  std::string_view further = {};
  std::string_view furtherName = {};
};

// Completes "...by accident, and ".
constexpr auto kReaction = MakeTable<FollowOn>(
    "drunk's reaction", 20,
    {{8, {{"turns belligerent.", "turn belligerent."}}},
     {12, {{"is full of apologies.", "are full of apologies."}}},
     {15, {{"ignores the character.", "ignore the character."}}},
     {20, {{"accuses the character of robbing him.", "accuse the character of robbing them."}}}});

// Follows the dealer's sentence.
constexpr auto kDrug = MakeTable<FollowOn>(
    "drug", 20,
    {{7,
      {{"The drug is genuine but contaminated.  Anyone who takes it must make a saving throw "
        "against illness.",
        "The drug is genuine but contaminated.  Anyone who takes it must make a saving throw "
        "against illness."}}},
     {10,
      {{"The drug is very pure: it comes from a powerful noble's diverted shipment, which the "
        "dealer is dumping.",
        "The drug is very pure: it comes from a powerful noble's diverted shipment, which the "
        "dealers are dumping."},
       "  Whoever buys it will be hunted down by the noble's forces.",
       "noble's forces"}},
     {20,
      {{"The drug is a fake, nothing but dung and straw or the like.",
        "The drug is a fake, nothing but dung and straw or the like."}}}});

// Completes "...watches a drunk being ".
constexpr auto kVictim = MakeTable<FollowOn>(
    "drunk's misfortune", 20,
    {{5, {{"mugged.", "mugged."}}},
     {12, {{"robbed, though without violence.", "robbed, though without violence."}}},
     {20, {{"harassed by urchins.", "harassed by urchins."}}}});

// Completes "...only pretending; he is " (they are).
constexpr auto kImpostor = MakeTable<FollowOn>(
    "impostor", 20,
    {{5,
      {{"an underground recruiter for a political faction, and he is after the character.",
        "underground recruiters for a political faction, and they are after the character."}}},
     {9,
      {{"an assassin on a mission.", "assassins on a mission."},
       "  The character is the target.",
       "assassin's target"}},
     {15,
      {{"a townsperson on the run from pursuers, in need of help.",
        "townspeople on the run from pursuers, in need of help."}}},
     {19, {{"a townsperson who is dying.", "townspeople who are dying."}}},
     {20, {{"an agent of the town guard.", "agents of the town guard."}}}});

enum class Then { nothing, reaction, drug, victim, impostor };

struct Scene {
  Forms text;
  Then then;
};

constexpr auto kScene = MakeTable<Scene>(
    "drunk scene", 20,
    {{10,
      {{"A drunk staggers into the character by accident, and ",
        "Two drunks stagger into the character by accident, and "},
       Then::reaction}},
     {13,
      {{"A drunk picks a fight with the character.", "Two drunks pick a fight with the character."},
       Then::nothing}},
     {14,
      {{"A drug dealer offers the character a black-market narcotic.  ",
        "Two drug dealers offer the character a black-market narcotic.  "},
       Then::drug}},
     {17,
      {{"The character watches a drunk being ", "The character watches two drunks being "},
       Then::victim}},
     {18,
      {{"A drunk rambles uselessly at the character.",
        "Two drunks ramble uselessly at the character."},
       Then::nothing}},
     {19,
      {{"This is no drunk at all, only someone pretending; he is ",
        "These are no drunks at all, only pretenders; they are "},
       Then::impostor}},
     {20,
      {{"A drugged noble who has just escaped his captors needs help.",
        "Two drugged nobles who have just escaped their captors need help."},
       Then::nothing}}});

// Rolls the follow-on d20 (the last d20 of the call, so it goes to Roll1) and, where
// the row says so, the d10 for its twist.
template <std::size_t N>
void FollowUp(Desk& desk, const Table<FollowOn, N>& table, std::string& target) {
  desk.Roll1 = desk.d(table.die, table.name);
  const FollowOn& row = table.Pick(desk.Roll1);
  target += row.text.For(desk.Roll5);
  if (!row.further.empty()) {
    desk.Roll3 = desk.d(10, row.furtherName);
    if (desk.Roll3 == 1) target += row.further;
  }
}

}  // namespace

void Drunk(Desk& desk, std::string& target) {
  target.clear();  // it may hold a heading or a count; none of it belongs here
  desk.Roll5 = desk.d(2, "drunks");
  desk.Roll1 = desk.d(kScene.die, kScene.name);
  const Scene& scene = kScene.Pick(desk.Roll1);
  target = scene.text.For(desk.Roll5);
  switch (scene.then) {
    case Then::nothing: break;
    case Then::reaction: FollowUp(desk, kReaction, target); break;
    case Then::drug: FollowUp(desk, kDrug, target); break;
    case Then::victim: FollowUp(desk, kVictim, target); break;
    case Then::impostor: FollowUp(desk, kImpostor, target); break;
  }
}

}  // namespace quendrel
