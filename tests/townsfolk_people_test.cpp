// The drunk scene, ordinary townsfolk, the madman, peasants and sailors: exact paths
// over the row boundaries, and the kinds' rows in the sweep over every kind
// (tests/sweep.h), which walks every face of each deciding die.
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "encounters/townsfolk/subgenerators.h"
#include "tests/support.h"
#include "tests/sweep.h"

namespace quendrel::testing {
namespace {

using SubGenerator = void (*)(Desk&, std::string&);

// Setting 0 is the one in which the sailor generator speaks of militia men. The tests below expect
// sailors for 1, 2 and 3.
constexpr int kTown = 0;
constexpr int kPoorQuarter = 1;

// --- Drunk ---------------------------------------------------------------------
// Faces: number of drunks (d2), scene (d20), follow-on (d20), twist (d10).

TEST(Drunk, ReachesEveryRowInTheFormOfItsNumber) {
  // The scene die decides what the third face means. After scene 14 it is the drug, contaminated
  // up to 7, very pure from 8 to 10, fake from 11. After scene 19 it is the impostor. A fourth die
  // counts on two paths, very pure drugs and assassins, and adds a sentence on a 1: {1, 14, 8, 1}
  // brings in the noble's forces, {2, 14, 10, 2} does not. Number 1 or 2 has to carry through
  // verbs, nouns and pronouns, as in "robbing him" and "robbing them".
  const std::vector<TextCase> cases = {
      {"scene 1, reaction 8: one drunk collides, belligerent",
       {1, 1, 8},
       "A drunk ",
       {"by accident, and ", "belligerent"},
       {"Two"},
       "",
       0},
      {"scene 10 still collides; reaction 9 apologetic",
       {2, 10, 9},
       "Two drunks ",
       {"by accident, and ", "apolog"},
       {"belligerent"},
       "",
       0},
      {"reaction 12 apologetic", {1, 1, 12}, "A drunk ", {"apolog"}, {"ignore"}},
      {"reaction 13 ignores", {1, 1, 13}, "A drunk ", {"ignores the character."}, {"apolog"}},
      {"reaction 15 ignores, two drunks",
       {2, 1, 15},
       "Two drunks ",
       {"ignore the character."},
       {"ignores"}},
      {"reaction 16 accuses, one drunk",
       {1, 1, 16},
       "A drunk ",
       {"accuses the character of robbing him."}},
      {"reaction 20 accuses, two drunks",
       {2, 1, 20},
       "Two drunks ",
       {"accuse the character of robbing them."}},
      {"scene 11 picks a fight", {1, 11}, "A drunk ", {"picks a fight"}, {"by accident"}, "", 0},
      {"scene 13 picks a fight, two drunks",
       {2, 13},
       "Two drunks ",
       {"pick a fight"},
       {"by accident"},
       "",
       0},
      {"scene 14, drug 1: contaminated, saving throw",
       {1, 14, 1},
       "A drug dealer ",
       {"contaminated.  ", "saving throw"},
       {},
       "",
       2},
      {"drug 7 contaminated, two dealers",
       {2, 14, 7},
       "Two drug dealers ",
       {"contaminated.  ", "saving throw"},
       {},
       "",
       2},
      {"drug 8 very pure, d10 1 adds the noble's forces",
       {1, 14, 8, 1},
       "A drug dealer ",
       {"very pure", "dealer is dumping", "noble's forces"},
       {},
       "",
       2},
      {"drug 10 very pure, d10 2 adds nothing",
       {2, 14, 10, 2},
       "Two drug dealers ",
       {"very pure", "dealers are dumping"},
       {"hunted"},
       "",
       1},
      {"drug 10 very pure, d10 10 adds nothing",
       {1, 14, 10, 10},
       "A drug dealer ",
       {"very pure"},
       {"hunted"},
       "",
       1},
      {"drug 11 fake",
       {1, 14, 11},
       "A drug dealer ",
       {"fake", "dung"},
       {"pure", "contaminated"},
       "",
       1},
      {"drug 20 fake", {2, 14, 20}, "Two drug dealers ", {"fake"}, {}, "", 1},
      {"scene 15, victim 5: mugged",
       {1, 15, 5},
       "The character watches a drunk being ",
       {"mugged."},
       {},
       "",
       0},
      {"scene 17, victim 6: robbed without violence",
       {2, 17, 6},
       "The character watches two drunks being ",
       {"robbed", "without violence"},
       {"mugged"}},
      {"victim 12 robbed",
       {1, 15, 12},
       "The character watches a drunk being ",
       {"robbed"},
       {"urchins"}},
      {"victim 13 harassed by urchins",
       {1, 16, 13},
       "The character watches a drunk being ",
       {"urchins"},
       {"robbed"}},
      {"victim 20 harassed by urchins",
       {2, 15, 20},
       "The character watches two drunks being ",
       {"urchins"}},
      {"scene 18 rambles", {1, 18}, "A drunk ", {"rambles uselessly"}, {}, "", 0},
      {"scene 18 rambles, two drunks", {2, 18}, "Two drunks ", {"ramble uselessly"}},
      {"scene 19, impostor 5: recruiter",
       {1, 19, 5},
       "This is no drunk",
       {"he is an underground recruiter", "political faction"},
       {},
       "",
       0},
      {"impostor 1, two: recruiters",
       {2, 19, 1},
       "These are no drunks",
       {"they are underground recruiters"}},
      {"impostor 6 assassin, d10 1: the character is the target",
       {1, 19, 6, 1},
       "This is no drunk",
       {"an assassin on a mission.  ", "target"},
       {},
       "",
       1},
      {"impostor 9 assassins, d10 1",
       {2, 19, 9, 1},
       "These are no drunks",
       {"assassins on a mission.  ", "target"},
       {},
       "",
       1},
      {"impostor 9 assassin, d10 2 adds nothing",
       {1, 19, 9, 2},
       "This is no drunk",
       {"an assassin on a mission."},
       {"target"},
       "",
       0},
      {"impostor 10 pursued townsperson",
       {1, 19, 10},
       "This is no drunk",
       {"pursuers", "help"},
       {"assassin"}},
      {"impostor 15 pursued townspeople", {2, 19, 15}, "These are no drunks", {"pursuers"}},
      {"impostor 16 dying", {1, 19, 16}, "This is no drunk", {"dying"}, {"pursuers"}},
      {"impostor 19 dying", {2, 19, 19}, "These are no drunks", {"dying"}, {"pursuers"}},
      {"impostor 20 agent of the town guard",
       {1, 19, 20},
       "This is no drunk",
       {"an agent of the town guard."},
       {"dying"}},
      {"impostor 20, two: agents",
       {2, 19, 20},
       "These are no drunks",
       {"agents of the town guard."}},
      {"scene 20 drugged noble", {1, 20}, "A drugged noble ", {"his captors"}, {}, "", 0},
      {"scene 20 two drugged nobles", {2, 20}, "Two drugged nobles ", {"their captors"}, {}, "", 0},
  };
  ExpectDescriptions(Drunk, cases);
}

// --- nondescript ---------------------------------------------------------------
// Faces: class (d6), count (d4), activity (d20), recognition (d20).

TEST(Nondescript, JoinsCountClassAndActivityInTheRightForm) {
  // The count is written as a word and joined to the class, so {5, 2, 20, 1} reads as artisan,
  // two, activity 20, recognition 1: "Two artisans mistake the character". Classes change after
  // faces 3 and 5. Recognition is mistaken up to 16 and correct from 17, a different limit from
  // the peasant's 10 and the sailor's 12. The excluded "correctly" keeps a mistaken row from
  // passing with the wrong verdict.
  const std::vector<TextCase> cases = {
      {"class 3 commoner, count 1, activity 1",
       {3, 1, 1},
       "One commoner bumps into or insults ",
       {"by accident."}},
      {"class 1 commoner, count 2, activity 5", {1, 2, 5}, "Two commoners bump into or insult "},
      {"class 4 artisan, count 3, activity 6: guild expedition",
       {4, 3, 6},
       "Three artisans ",
       {"guild", "expedition"}},
      {"class 5 artisan, count 1, activity 8", {5, 1, 8}, "One artisan ", {"guild", "expedition"}},
      {"class 6 noble, count 4, activity 9: stolen goods",
       {6, 4, 9},
       "Four nobles ask ",
       {"recover goods stolen"}},
      {"activity 11, one", {6, 1, 11}, "One noble asks ", {"recover goods stolen"}},
      {"activity 12 picks a fight", {2, 1, 12}, "One commoner picks a fight"},
      {"activity 13, group", {2, 4, 13}, "Four commoners pick a fight"},
      {"activity 14 drunk and noisy", {4, 1, 14}, "One artisan ", {"drunk and noisy"}},
      {"activity 15 drunk and noisy, group", {4, 2, 15}, "Two artisans ", {"drunk and noisy"}},
      {"activity 16 mugged", {1, 1, 16}, "One commoner has just been mugged", {"help"}},
      {"activity 17 mugged, group", {1, 3, 17}, "Three commoners have just been mugged", {"help"}},
      {"activity 18 urchins", {6, 1, 18}, "One noble has ", {"urchins"}},
      {"activity 18 urchins, group", {6, 2, 18}, "Two nobles have ", {"urchins"}},
      {"activity 19 lost", {3, 1, 19}, "One commoner ", {"lost", "aid"}},
      {"activity 19 lost, group", {3, 4, 19}, "Four commoners ", {"lost", "aid"}},
      {"activity 20, recognition 16: mistaken",
       {1, 1, 20, 16},
       "One commoner mistakes the character",
       {},
       {"correctly"}},
      {"recognition 1 mistaken, group",
       {5, 2, 20, 1},
       "Two artisans mistake the character",
       {},
       {"correctly"}},
      {"recognition 17 correct", {6, 1, 20, 17}, "One noble correctly recognizes the character."},
      {"recognition 20 correct, group",
       {4, 3, 20, 20},
       "Three artisans correctly recognize the character."},
  };
  ExpectDescriptions(nondescript, cases);
}

// --- madman --------------------------------------------------------------------
// Faces: madman (d20), follow-on (d20).

TEST(Madman, ReachesEveryRowAndItsFollowOn) {
  // Activities 1 to 7 share this opening, so it cannot tell them apart. The phrases required and
  // excluded in each row do that: 1 to 3 name a pursuer with no magician, 4 to 7 name the magician
  // first and then let the second die choose what follows.
  const std::string screaming = "A madman races screaming along the street.  ";
  // The premonition's chance is its d20 plus 15: face 1 gives 16%, 10 gives 25% and 20 gives 35%.
  // The spaces before the number in "  25% " and "doom.  16% " are part of the match, so a figure
  // with an extra leading digit, such as 125%, would not pass. Activities from 13 on read no
  // second die.
  const std::vector<TextCase> cases = {
      {"row 1, pursuer 1: the guard", {1, 1}, screaming, {"guard"}, {"magician"}, "", 1},
      {"row 3, pursuer 6: the guard", {3, 6}, screaming, {"guard"}, {"magician"}, "", 1},
      {"pursuer 7: dogs", {2, 7}, screaming, {"dogs"}, {"guard"}, "", 1},
      {"pursuer 10: dogs", {3, 10}, screaming, {"dogs"}, {}, "", 1},
      {"pursuer 11: a figment", {1, 11}, screaming, {"figment"}, {"dogs"}, "", 1},
      {"pursuer 20: a figment", {3, 20}, screaming, {"figment"}, {}, "", 1},
      {"row 4, chase 1: the magician",
       {4, 1},
       screaming,
       {"magician experimented on him, and now the magician"},
       {"guard"},
       "",
       1},
      {"row 7, chase 6: the magician", {7, 6}, screaming, {"now the magician"}, {"bat"}, "", 1},
      {"chase 7: a large bat", {4, 7}, screaming, {"magician", "large bat"}, {}, "", 1},
      {"chase 12: a large bat", {6, 12}, screaming, {"large bat"}, {}, "", 1},
      {"chase 13: turns to the characters",
       {4, 13},
       screaming,
       {"magician", "characters for help."},
       {"bat"},
       "",
       1},
      {"chase 20: turns to the characters",
       {7, 20},
       screaming,
       {"characters for help."},
       {},
       "",
       1},
      {"row 8, premonition d20 1: 16%", {8, 1}, "A madman ", {"doom.  16% "}, {"screaming"}, "", 1},
      {"row 12, premonition d20 20: 35%",
       {12, 20},
       "A madman ",
       {"doom.  35% ", "premonition."},
       {},
       "",
       1},
      {"premonition d20 10: 25%", {10, 10}, "A madman ", {"  25% "}, {}, "", 1},
      {"row 13: obscure information",
       {13},
       "A madman ",
       {"obscure information"},
       {"premonition"},
       "",
       0},
      {"row 16: obscure information", {16}, "A madman ", {"obscure information"}, {}, "", 0},
      {"row 17: collapses", {17}, "A madman ", {"collapses", "foaming"}, {"information"}, "", 0},
      {"row 18: collapses", {18}, "A madman ", {"collapses"}, {}, "", 0},
      {"row 19: drugged, abducted aristocrat",
       {19},
       "",
       {"aristocrat", "drugged", "abducted", "help"},
       {"foaming"},
       "",
       0},
      {"row 20: nearly normal, recognizes",
       {20},
       "A madman ",
       {"twitch", "drool", "correctly recognizes the character."},
       {},
       "",
       0},
  };
  ExpectDescriptions(madman, cases);
}

// --- peasant -------------------------------------------------------------------
// Faces: number (d20), activity (d20), follow-on (d20, or the drunk scene's dice).

TEST(Peasant, TellsOneOrAGroupInDigitsAndReachesEveryRow) {
  // Number 1 is told as "A peasant" and any other in digits, up to 20. For activities 5 to 10 the
  // reason die also settles the punctuation: reasons up to 9 continue after a space, "help against
  // bandits", and from 10 after a comma, "help, he is lost". That is why the {1, 5, 9} row
  // excludes a comma. The conman rows turn the sentence round, so their opening changes between
  // one peasant and a group as well.
  const std::vector<TextCase> cases = {
      {"number 1, activity 1: one peasant bumps",
       {1, 1},
       "A peasant bumps ",
       {"by accident."},
       {"peasants"}},
      {"number 2, activity 4: group in digits", {2, 4}, "2 peasants bump ", {"by accident."}},
      {"number 20, activity 4", {20, 4}, "20 peasants bump "},
      {"activity 5, reason 9 begins with a space",
       {1, 5, 9},
       "A peasant needs ",
       {"help to overthrow an evil noble", "his land."},
       {","}},
      {"activity 10, reason 10 begins with a comma",
       {3, 10, 10},
       "3 peasants need ",
       {"help, ", "they are lost."}},
      {"reason 1 monsters", {1, 6, 1}, "A peasant needs ", {"help against monsters", "his home."}},
      {"reason 3 monsters, group",
       {4, 7, 3},
       "4 peasants need ",
       {"help against monsters", "their homes."}},
      {"reason 4 bandits", {1, 8, 4}, "A peasant needs ", {"help against bandits", "his home."}},
      {"reason 6 bandits, group",
       {5, 9, 6},
       "5 peasants need ",
       {"help against bandits", "their homes."}},
      {"reason 7 evil noble, group",
       {6, 5, 7},
       "6 peasants need ",
       {"help to overthrow an evil noble", "their lands."}},
      {"reason 15 lost", {1, 5, 15}, "A peasant needs ", {"help, ", "he is lost."}},
      {"reason 16 a thief",
       {1, 5, 16},
       "A peasant needs ",
       {"help, ", "a thief", "all his goods."}},
      {"reason 18 thieves, group",
       {2, 5, 18},
       "2 peasants need ",
       {"help, ", "thieves", "all their goods."}},
      {"reason 19 looking for work",
       {1, 10, 19},
       "A peasant needs ",
       {"help, ", "he is looking for work."}},
      {"reason 20 a story of interest",
       {8, 10, 20},
       "8 peasants need ",
       {"help, ", "their story", "interest"}},
      {"activity 15 conman, one",
       {1, 15},
       "The characters watch a peasant ",
       {"conman", "his life savings."},
       {"Characters see"}},
      {"activity 16 conman, group",
       {7, 16},
       "Characters see 7 peasants ",
       {"conman", "their savings."}},
      {"activity 15 conman, twenty", {20, 15}, "Characters see 20 peasants ", {"conman"}},
      {"activity 17 relatives", {1, 17}, "A peasant asks ", {"news of his relatives."}},
      {"activity 18 relatives, group", {9, 18}, "9 peasants ask ", {"news of their relatives."}},
      {"activity 19, recognition 10: mistaken",
       {1, 19, 10},
       "A peasant mistakes the character",
       {},
       {"correctly"}},
      {"recognition 11: correct", {1, 19, 11}, "A peasant correctly recognizes the character."},
      {"activity 20, recognition 20: correct, group",
       {12, 20, 20},
       "12 peasants correctly recognize the character."},
      {"recognition 1: mistaken, group",
       {2, 20, 1},
       "2 peasants mistake the character",
       {},
       {"correctly"}},
  };
  ExpectDescriptions(peasant, cases);
}

// The drunk rows end in a sentence of their own and then the drunk scene, told on the
// dice that follow, whatever the number of drunks against the number of peasants.
TEST(Peasant, DrunkRowsAppendTheDrunkScene) {
  // Splits one path into the part the peasant reads and the part handed on to the drunk scene.
  // Keeping them separate lets the loop run Drunk on the second part alone and compare.
  struct DrunkCase {
    const char* what;
    // Number of peasants, then the activity, here one from 11 to 14.
    std::vector<int> lead;
    // Only the start of the peasant's sentence. The rest of it is left open, and the loop checks
    // just how it ends.
    std::string leadStart;
    // Faces in the drunk scene's own order: number of drunks, scene, then follow-on and twist
    // where the scene has them.
    std::vector<int> scene;
  };
  // The two counts differ on purpose in kind: one peasant meets two drunks, five meet one. A
  // generator that reused its own number for the scene would read the dice one place off. The
  // scene {1, 19, 6, 1} needs four dice, so the hand-over is also tried on a longest path.
  const DrunkCase cases[] = {
      {"activity 11, one peasant, two drunks", {1, 11}, "A peasant is drunk", {2, 18}},
      {"activity 14, a group, one drunk", {5, 14}, "5 peasants are drunk", {1, 19, 6, 1}},
      {"activity 12, twenty, two drunks collide", {20, 12}, "20 peasants are drunk", {2, 1, 16}},
  };
  for (const DrunkCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> faces = c.lead;
    // For the first case this gives {1, 11, 2, 18}: one peasant, drunk, then two drunks who
    // ramble. No die may be drawn between the two halves, or the scene would start on the wrong
    // face.
    faces.insert(faces.end(), c.scene.begin(), c.scene.end());
    const std::string text = Describe(peasant, faces);
    // Taking the scene from Drunk itself makes its wording the reference, so a rewording there
    // needs no change in this test, while a second copy of the scene inside the peasant generator
    // would show up as soon as it differed.
    const std::string scene = Describe(Drunk, c.scene);
    SCOPED_TRACE(text);
    ExpectCompleteDescription(text);
    // rfind with position 0 can match only at the very start, which makes this a prefix test that
    // does not search the rest of the text.
    EXPECT_EQ(text.rfind(c.leadStart, 0), 0u);
    // Stops here when the text is not longer than the scene. The sizes are unsigned, so the
    // subtraction below would wrap to a huge position and substr would throw out_of_range instead
    // of reporting a plain failure.
    ASSERT_GT(text.size(), scene.size());
    EXPECT_EQ(text.substr(text.size() - scene.size()), scene);
    // The three characters just before the scene have to be a full stop and two spaces, the gap
    // used between sentences throughout these texts. This catches a scene joined on with a comma
    // or a single space, which the suffix check above would let through.
    EXPECT_EQ(text.substr(text.size() - scene.size() - 3, 3), ".  ")
        << "the drunk sentence ends before the scene";
  }
}

// --- sailor --------------------------------------------------------------------
// Faces: number (d6), activity (d20), follow-on (d20, or the drunk scene's dice).

TEST(Sailor, ReachesEveryRowInTheFormOfItsNumber) {
  // A single sailor is written "1 sailor", unlike the peasant's "A peasant". Recognition is
  // mistaken up to 12 and correct from 13, and here its object follows the number too: one sailor
  // recognizes "the character", a group "the characters". The rows for the town replace the noun
  // and keep the activity, so militia men still talk of a voyage. Rows that give no Selections
  // expect sailors, so they depend on a default Setting other than kTown.
  const std::vector<TextCase> cases = {
      {"one sailor in digits, activity 1",
       {1, 1},
       "1 sailor bumps into the character by accident.",
       {},
       {"sailors"}},
      {"activity 3, group", {6, 3}, "6 sailors bump into the character by accident."},
      {"activity 4 insults", {1, 4}, "1 sailor insults the character."},
      {"activity 6 insults, group", {3, 6}, "3 sailors insult the character."},
      {"activity 10 letting off steam",
       {1, 10},
       "1 sailor is letting off steam",
       {"voyage.  He ", "insulting"},
       {},
       "",
       1},
      {"activity 11 letting off steam, group",
       {5, 11},
       "5 sailors are letting off steam",
       {"voyage.  They ", "insulting"},
       {},
       "",
       1},
      {"activity 12 tales of treasure",
       {1, 12},
       "1 sailor is spreading tales of treasure.  ",
       {"hearsay."},
       {},
       "",
       1},
      {"activity 14 tales of treasure, group",
       {2, 14},
       "2 sailors are spreading tales of treasure.  ",
       {"hearsay."},
       {},
       "",
       1},
      {"activity 15 hire",
       {1, 15},
       "1 sailor tries to hire the characters",
       {"sea voyage."},
       {},
       "",
       0},
      {"activity 17 hire, group", {4, 17}, "4 sailors try to hire the characters", {"sea voyage."}},
      {"activity 18 shanghai", {1, 18}, "1 sailor is plotting", {"shanghaied."}},
      {"activity 19 shanghai, group", {6, 19}, "6 sailors are plotting", {"shanghaied."}},
      {"activity 20, recognition 12: mistaken",
       {1, 20, 12},
       "1 sailor mistakes the character",
       {},
       {"correctly"}},
      {"recognition 13: correct", {1, 20, 13}, "1 sailor correctly recognizes the character."},
      {"recognition 20: correct, group",
       {2, 20, 20},
       "2 sailors correctly recognize the characters."},
      {"recognition 1: mistaken, group",
       {3, 20, 1},
       "3 sailors mistake the characters",
       {},
       {"correctly"}},
      {"town: one militia man",
       {1, 1},
       "1 militia man bumps",
       {},
       {"sailor"},
       "",
       -1,
       Selections{kTown, 0, 0}},
      {"town: militia men speak of a long voyage too",
       {4, 10},
       "4 militia men are letting off steam",
       {"voyage"},
       {"sailor"},
       "",
       1,
       Selections{kTown, 0, 0}},
      {"town: militia man offers a sea voyage",
       {1, 16},
       "1 militia man tries to hire",
       {"sea voyage."},
       {},
       "",
       0,
       Selections{kTown, 0, 0}},
  };
  ExpectDescriptions(sailor, cases);
}

// Compares the whole text, where the peasant test looks at its two ends. That is possible because
// the lead-in is a short fixed sentence, written out here with its two closing spaces.
TEST(Sailor, DrunkRowsAppendTheDrunkSceneAfterTheQuotedLeadIn) {
  struct DrunkCase {
    const char* what;
    std::vector<int> lead;
    // Passed on to Describe for the sailor. It selects between "sailor" and "militia man" in the
    // lead-in and must leave the scene alone.
    int setting;
    std::string leadIn;
    std::vector<int> scene;
  };
  // The militia rows pair the town with a group and with one man, so the noun is tried in both
  // forms, "militia men are" and "militia man is". Activities 7, 8 and 9 are all covered, each
  // with a different scene of the drunk table.
  const DrunkCase cases[] = {
      {"activity 7, one sailor, two drunks", {1, 7}, kPoorQuarter, "1 sailor is drunk.  ", {2, 20}},
      {"activity 9, a group, one drunk", {4, 9}, 3, "4 sailors are drunk.  ", {1, 14, 8, 1}},
      {"activity 8, militia men", {2, 8}, kTown, "2 militia men are drunk.  ", {2, 15, 13}},
      {"activity 7, one militia man", {1, 7}, kTown, "1 militia man is drunk.  ", {1, 11}},
  };
  for (const DrunkCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> faces = c.lead;
    faces.insert(faces.end(), c.scene.begin(), c.scene.end());
    // The sailor runs in the case's Setting but Drunk is run without one, so equality holds only
    // while the scene reads the same in each Setting. If the drunk scene ever came to depend on
    // it, c.setting would have to be passed to the second call as well.
    EXPECT_EQ(Describe(sailor, faces, c.setting), c.leadIn + Describe(Drunk, c.scene));
  }
}

// The kind follows the Setting as it stands when the sailor is told; the activities
// do not change with it.
TEST(Sailor, FollowsTheSettingAtTheMomentOfTheCall) {
  // The two strings are the noun phrases expected for numbers 1 and 3, each with its trailing
  // space, so that the shared remainder of the sentence can be attached directly.
  struct SettingCase {
    int setting;
    std::string one, group;
  };
  const SettingCase cases[] = {
      {0, "1 militia man ", "3 militia men "},
      {1, "1 sailor ", "3 sailors "},
      {2, "1 sailor ", "3 sailors "},
      {3, "1 sailor ", "3 sailors "},
  };
  // Cuts off the noun phrase and keeps what follows: "1 sailor tries to hire ..." leaves "tries to
  // hire ...". This counts on the default Setting giving sailors, as the prefix is removed by
  // length without being compared. A different noun would leave a shifted remainder and make the
  // comparisons below fail.
  const std::string oneRest = Describe(sailor, {1, 15}).substr(std::string("1 sailor ").size());
  const std::string groupRest = Describe(sailor, {3, 18}).substr(std::string("3 sailors ").size());
  // Activities 15 and 18 take no follow-on die, so number and activity fix the sentence
  // completely. With the remainder held constant, the noun is the one thing allowed to vary over
  // the four Settings, and any activity wording that depended on the Setting would break the
  // equality.
  for (const SettingCase& c : cases) {
    SCOPED_TRACE(c.setting);
    EXPECT_EQ(Describe(sailor, {1, 15}, c.setting), c.one + oneRest);
    EXPECT_EQ(Describe(sailor, {3, 18}, c.setting), c.group + groupRest);
  }

  // One desk, the selection changed between two calls; each text written out as a line.
  const Written written = RunGenerator(
      [](Desk& desk) {
        // The same string goes into both calls without being cleared here, and the second expected
        // line holds only the second description, so nothing of the first may remain in it.
        std::string text;
        sailor(desk, text);
        desk.Line(text);
        // Changes the Setting on a desk that has already told one sailor. A generator that
        // remembered the noun from its first call would say "militia men" again. The faces are 2,
        // 4 for each call, so number and activity are equal and only the noun can differ.
        desk.selections.Setting = 2;
        sailor(desk, text);
        desk.Line(text);
      },
      {2, 4, 2, 4}, {.selections = {kTown, 0, 0}});
  // Comparing the whole vector checks the order of the lines and also that exactly two were
  // written.
  EXPECT_EQ(written.lines, (std::vector<std::string>{"2 militia men insult the character.",
                                                     "2 sailors insult the character."}));
}

// --- the sweep's rows ------------------------------------------------------------

// Every face of the deciding d20, after `before` free draws, each with a few hundred
// seeds for the rest, in every Setting.
sweep::Row Person(std::string name, SubGenerator describe, std::size_t before) {
  // A row without an extra check on the text, since these kinds are left to whatever the sweep
  // tests for each row. The name is moved in and before is captured by value because the sweep
  // uses the row after this function has returned. With 20 faces and 300 seeds each, a row covers
  // 6000 combinations of face and seed in each Setting, so raising the seeds lengthens the run
  // quickly.
  return {.name = std::move(name),
          .describe = describe,
          .axes = {{"deciding", sweep::Each(1, 20)}},
          .seeds = 300,
          .forced =
              [before](const sweep::Path& p) {
                // One kFree stands for each die drawn ahead of the deciding one. For the sailor
                // before is 1, so deciding = 20 gives {kFree, 20}: any number of sailors, always
                // the recognition activity, with the recognition die itself left to the seed.
                std::vector<int> forced(before, kFree);
                forced.push_back(p["deciding"]);
                return forced;
              },
          .selections = sweep::EverySetting};
}

// The count for each kind has to follow its draw order: two for nondescript (class and count), one
// for Drunk, peasant and sailor (number), none for the madman, whose first die already decides. If
// a generator gains a die before its activity, its count here must grow with it, or the sweep
// would no longer be sure to reach each activity.
std::vector<sweep::Row> Rows() {
  // Held in a variable so that one more field can be set before the row joins the list. The other
  // rows keep that field's default.
  sweep::Row nondescriptRow = Person("nondescript", nondescript, 2);
  nondescriptRow.leavesEncounterText = true;  // the one kind that leaves its text there too
  return {Person("Drunk", Drunk, 1), nondescriptRow, Person("madman", madman, 0),
          Person("peasant", peasant, 1), Person("sailor", sailor, 1)};
}

// Turns the rows into runnable tests of the parameterized suite KindSweep, one for each row and
// named by RowName. The prefix People separates them from the rows instantiated as Figures. A new
// kind needs only an entry in Rows, with a name not used by another row in this list.
INSTANTIATE_TEST_SUITE_P(People, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

}  // namespace
}  // namespace quendrel::testing
