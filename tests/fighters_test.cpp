/*
 * Scripts the dice of six encounter generators, Barbarian, Warrior, Soldier, Town, Adventurer and
 * Assassin, and of the helpers Warriors and Soldiers, then checks the text and the desk state they
 * leave. Each table row gives the faces in the order the generator draws them, so a change in that
 * order breaks rows whose wording is unchanged. ExpectText holds a paragraph to its fixed parts;
 * the loops after the tables check line counts, empty lines and the Roll fields. Rows() then
 * describes the same six generators to the KindSweep suite, which runs them over whole ranges of
 * faces with looser checks.
 */
#include <string>
#include <utility>
#include <vector>

#include "encounters/fighters/soldiers.h"
#include "encounters/fighters/warriors.h"
#include "encounters/generators.h"
#include "tests/support.h"
#include "tests/sweep.h"

namespace quendrel::testing {
namespace {

using strings::Contains;
using strings::EndsWith;
using strings::StartsWith;

// A text may stand in a paragraph where an exact test would be too brittle: the fixed
// parts are checked, the wording between them is free.
struct Expect {
  // A case that gives a single string pins the opening and takes the rest from the defaults below.
  std::string prefix;
  // May stand anywhere in the text. Left empty it asks nothing; cases write "" here just to reach
  // the suffix, since the fields are given by position.
  std::string mark = "";
  // The default asks for a closing stop. A longer suffix pins the ending, and a quoted message
  // needs ".\"" because its stop stands inside the quotes.
  std::string suffix = ".";
  // Catches the wrong branch: a case for one barbarian forbids "They", a case without an assistant
  // forbids "assistant". A case's own word replaces the default.
  std::string absent = "STALE";
};

// The checks are all EXPECT, so one failure does not hide the others, and the trace puts the whole
// paragraph beside each. A failure is reported at a line in here, so the caller's own trace is
// what tells which case it was.
void ExpectText(const std::string& text, const Expect& e) {
  SCOPED_TRACE(text);
  EXPECT_TRUE(StartsWith(text, e.prefix)) << "begins with [" << e.prefix << "]";
  EXPECT_TRUE(Contains(text, e.mark)) << "holds [" << e.mark << "]";
  EXPECT_TRUE(EndsWith(text, e.suffix)) << "ends with [" << e.suffix << "]";
  // Contains takes an empty text as held, which the empty marks rely on, so without this test a
  // case with an empty absent would fail whatever the paragraph says.
  if (!e.absent.empty()) {
    EXPECT_FALSE(Contains(text, e.absent)) << "lacks [" << e.absent << "]";
  }
  // Asked apart from absent, because a case that names its own forbidden word has replaced the
  // default and would lose this check.
  EXPECT_FALSE(Contains(text, "STALE"));
}

// ---------------------------------------------------------------------------------------
// Uncivilized barbarian. Faces: terrain d20, group d20, band d20, escort d4; for group
// 20 a fresh d20; for a band the points d20 and the escort-size d10; then the activity
// d20 and, where the row has one, its follow-on d20.

struct BarbarianCase {
  const char* name;
  // Dice that the text does not use are listed too: group 1 still has a band d20 of 7 and an
  // escort d4 of 3 before its activity 1 and follow-on 1.
  std::vector<int> faces;
  std::string group;  // the whole first paragraph
  Expect activity;
  // The PluralFlag expected at the end: false for one barbarian, true for two or more.
  bool plural;
};

// Sizes and points are small sums of the dice. In {1, 19, 20, 2, 7, 10, 18} the band d20 of 20
// tells 10 + 20 = 30, the points d20 of 7 tells 3 x 7 = 21 and the escort d10 of 10 tells 10 + 10
// = 20. Group 20 counts 20 plus its fresh d20 instead, so 1 gives 21 and 20 gives 40, and its band
// d20 of 5 is drawn but does not show.
TEST(Barbarian, GroupAndActivityPaths) {
  const std::string band = " barbarians with their women and children, and one shaman or magician ";
  // The faces stand on both sides of each change. Terrain turns from mountain to forest at 6, to
  // steppes at 10, to swamp at 14 and to desert at 19; the group grows from one to two at 11, to
  // three at 15 and to six at 17. Moving a face by one may therefore move a case into another row.
  const BarbarianCase cases[] = {
      {"group 1: one, the singular bump",
       {6, 1, 7, 3, 1, 1},
       "One forest barbarian",
       {"The barbarian bumps into a character", "", " and ignores the character.", "group"},
       false},
      {"group 10: still one; lonely, and he seeks",
       {5, 10, 1, 1, 13},
       "One mountain barbarian",
       {"The barbarian is lost and lonely.  He seeks", "", ".", "They"},
       false},
      {"group 11: two; the bump singles out one of the group",
       {10, 11, 20, 4, 4, 20},
       "Two steppes barbarians",
       {"One barbarian of the group bumps into a character", "", " and attacks the character."},
       true},
      {"group 14: two",
       {13, 14, 1, 1, 14},
       "Two steppes barbarians",
       {"The barbarians are lost and worried.  They seek", "", ".", "He "},
       true},
      {"group 15: three; a comma joins the reaction",
       {14, 15, 1, 1, 3, 5},
       "Three swamp barbarians",
       {"One barbarian of the group bumps into a character,", "apology", "."},
       true},
      {"group 16: three",
       {18, 16, 1, 1, 19, 9},
       "Three swamp barbarians",
       {"The barbarians are a scouting party sent ahead seeking a job.", "", "."},
       true},
      {"group 17: six",
       {19, 17, 1, 1, 8, 13},
       "Six desert barbarians",
       {"The barbarians are insulting townguard.", "", "."},
       true},
      {"group 18: six",
       {20, 18, 1, 1, 11, 1},
       "Six desert barbarians",
       {"The barbarians are brawling with another tribe.", "", "."},
       true},
      {"one scout seeks jobs",
       {9, 2, 1, 1, 20, 12},
       "One forest barbarian",
       {"The barbarian is a scout sent ahead seeking jobs.", "", "."},
       false},
      {"one avenger needs, with a singular verb",
       {9, 2, 1, 1, 15, 6},
       "One forest barbarian",
       {"The barbarian is hunting an enemy for revenge, and needs help.", "", "."},
       false},
      {"a group of avengers need",
       {9, 12, 1, 1, 16, 16},
       "Two forest barbarians",
       {"The barbarians are hunting an enemy for revenge, and are attacking their", "", "."},
       true},
      {"group 19, band die 1: a band of 11 with an escort of 11",
       {14, 19, 1, 1, 1, 1, 17},
       "11  swamp" + band +
           "of 3 extra points.  With an escort of 11 townguard watching over them.",
       {"The barbarians are hiring", "", "."},
       true},
      {"group 19, band die 20, escort die 2: 30 with an escort of 20",
       {1, 19, 20, 2, 7, 10, 18},
       "30  mountain" + band +
           "of 21 extra points.  With an escort of 20 townguard watching over them.",
       {"The barbarians are peddling", "", "."},
       true},
      {"group 20, fresh d20 of 20: a band of 40 with 60 points, escort die 3: none",
       {19, 20, 5, 3, 20, 20, 10, 10, 10},
       "40  desert" + band + "of 60 extra points.",
       {"The barbarians are insulting magician.", "", "."},
       true},
      {"group 20, fresh d20 of 1: 21, escort die 4",
       {6, 20, 5, 4, 1, 1, 1, 6},
       "21  forest" + band + "of 3 extra points.",
       {"The barbarians are seen pestering", "", "."},
       true},
  };
  for (const BarbarianCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Written w = RunGenerator(Barbarian, c.faces);
    // Fatal, unlike the checks after it: indexes up to 4 are read below, and reading past the end
    // of a shorter vector is undefined. It ends the test, so the cases after a failing one are not
    // run.
    ASSERT_EQ(w.lines.size(), 5u);
    EXPECT_EQ(w.lines[0], "42 Uncivilized barbarian");
    EXPECT_EQ(w.lines[1], "");
    EXPECT_EQ(w.lines[2], c.group);
    EXPECT_EQ(w.lines[3], "");
    ExpectText(w.lines[4], c.activity);
    EXPECT_EQ(w.state.EncounterText, w.lines[4]) << "EncounterText ends as the activity";
    EXPECT_EQ(w.state.PluralFlag, c.plural);
    EXPECT_EQ(w.state.EncounterRoll, 42);
  }
}

// ---------------------------------------------------------------------------------------
// Warrior and its group sentence. Faces of Warriors: d6, d4 and d2 count dice, for rows
// 11-12 a fresh count d20, then the row's sentence d20.

struct WarriorsCase {
  // Row of the warriors table, 1 to 16. It is passed to Warriors as an argument here, whereas
  // Warrior draws it with its own dice.
  unsigned row;
  std::vector<int> faces;
  std::string prefix;  // the count text and how the sentence joins it
  // Repeating the prefix here, as for "One drunk warrior.", rules out a sentence added after it.
  std::string suffix = ".";
  // The default catches text left from before the call, since the target is filled with "whatever
  // the caller held". A case that gives "One" or "Two" instead forbids the wrong count word.
  std::string absent = "whatever";
};

// A row reads at most one of the three count dice, so the others are often set to values that
// would show. Row 1 with {6, 1, 2, 1} reads the d4 of 1 and must tell one warrior, where the d6
// would give six and the d2 two. Row 15 counts one less than its d4 but at least one: 2 gives one,
// 3 gives two, 4 gives three.
TEST(Warriors, CountTextAndTheThreeSingulars) {
  const WarriorsCase cases[] = {
      // Rows 1-3, 11-16: one warrior replaces the count word.
      {1, {6, 1, 2, 1}, "A warrior accidentally bumps into a character.", ".", "One"},
      {2, {1, 2, 1, 16}, "Two warriors walking beside their horses.  One of them"},
      {3, {1, 4, 1, 20}, "Four mounted warriors.  One of them", "with his horse."},
      {3, {1, 1, 1, 19}, "A mounted warrior accidentally bumps", "with his horse.", "One"},
      // Rows 4-7 read the d6 and append to "One".
      {4, {1, 4, 2, 18}, "One drunk warrior.", "One drunk warrior."},
      {6, {6, 1, 1, 1}, "Six drunk warriors.", "Six drunk warriors."},
      {5, {1, 3, 1, 19}, "One drunk warrior is walking beside his horse."},
      {4, {2, 3, 1, 20}, "Two mounted warriors are drunk."},
      {7, {1, 3, 1, 15}, "One warrior leading his horse"},
      {7, {5, 1, 1, 14}, "Five warriors are spoiling"},
      {7, {3, 3, 1, 17}, "Three mounted warriors"},
      // Rows 8 and 10: no count text, always one, whatever the count dice show.
      {8, {6, 4, 2, 14}, "A lonely warrior seeks a friend."},
      {8, {6, 4, 2, 15}, "A lonely warrior walking beside his horse"},
      {8, {6, 4, 2, 20}, "A lonely mounted warrior seeks a friend."},
      {10, {6, 4, 2, 10}, "A warrior is out for revenge."},
      {10, {6, 4, 2, 11}, "A mounted warrior is out for revenge."},
      // Row 9: the article die, "A" is the one.
      {9, {6, 4, 1, 18}, "A warrior on a quest.", ".", "Two"},
      {9, {1, 1, 2, 19}, "Two mounted warriors on a quest."},
      // Rows 11-12: a fresh d20, told in digits above 1.
      {11, {1, 1, 1, 1, 10}, "A warrior is really hired muscle", ".", "One"},
      {12, {1, 1, 1, 7, 11}, "7 warriors walking beside their horses are really hired muscle"},
      {12, {1, 1, 1, 2, 16}, "2 mounted warriors are really hired muscle"},
      {11, {1, 1, 1, 20, 1}, "20 warriors are really hired muscle"},
      {13, {2, 1, 2, 15}, "A warrior is signing on hands"},
      {14, {1, 3, 1, 16}, "Three mounted warriors are signing on hands"},
      // Row 15: a d4 of 1 or 2 is one warrior; never four.
      {15, {1, 1, 1, 15}, "A warrior is being robbed."},
      {15, {1, 2, 1, 1}, "A warrior is being robbed."},
      {15, {1, 3, 1, 1}, "Two warriors are being robbed."},
      {15, {1, 4, 1, 16}, "Three mounted warriors are being robbed."},
      {16, {1, 1, 1, 5}, "A warrior is serving as a merchant's guard.", "guard."},
      {16, {1, 2, 1, 6}, "Two warriors leading their horses are serving as a merchant's guards."},
      {16, {1, 4, 1, 11}, "Four mounted warriors", "guards."},
  };
  for (const WarriorsCase& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + ": " + c.prefix);
    // The desk hands out these faces in place of random dice, and Done() below tells that none was
    // left over. A row that stopped drawing a count die it does not use would fail there, even
    // with the right text.
    ScriptedDesk scripted(c.faces);
    // Filled beforehand because Warriors must replace what the target held, not add to it.
    std::string target = "whatever the caller held";
    Warriors(scripted.desk, c.row, target);
    EXPECT_TRUE(scripted.Done());
    ExpectText(target, {c.prefix, "", c.suffix, c.absent});
    ExpectCompleteDescription(target);
    // The d6 and the d4 are kept in Roll6 and Roll5 in rows that do not count by them as well.
    EXPECT_EQ(scripted.desk.Roll6, c.faces[0]);
    EXPECT_EQ(scripted.desk.Roll5, c.faces[1]);
    // Holds in rows 11 and 12 too, where the fresh count d20 comes before the sentence d20: {1, 1,
    // 1, 7, 11} must leave 11, not 7.
    EXPECT_EQ(scripted.desk.Roll1, c.faces.back()) << "Roll1 is the sentence die";
  }
}

// Rows 0 and 17 are the nearest on either side of the table. Warriors draws its three count dice
// before the row matters, but no sentence d20 after them; it empties the target and writes no line
// to the desk.
TEST(Warriors, RowOutsideTheTableLeavesTheTargetEmpty) {
  for (unsigned row : {0u, 17u}) {
    ScriptedDesk scripted({3, 2, 1});
    std::string target = "whatever the caller held";
    Warriors(scripted.desk, row, target);
    EXPECT_TRUE(scripted.Done()) << "the three count dice are still drawn";
    EXPECT_EQ(target, "");
    EXPECT_TRUE(scripted.desk.lines.empty());
  }
}

// Faces of Warrior: "warriors met" d20, "band with the leader" d16,
// "strongest leader's points" d4, then Warriors, then for rows
// 17-20 the leader or recognition d20.
struct WarriorCase {
  const char* name;
  // The d16 and the d4 are drawn in rows 1 to 16 as well, though no leader follows: {4, 12, 3, 1,
  // 4, 2, 18} is row 4, those two dice, then the four faces of Warriors.
  std::vector<int> faces;
  std::string group;        // how the first paragraph begins
  // Compared whole, and skipped when empty. The cases of rows 17 to 19 fill this field, the
  // recognitions of row 20 fill mark, and rows 1 to 16 leave both empty because they have no
  // second paragraph.
  std::string second = "";  // the whole second paragraph, if any
  std::string mark = "";    // for recognitions: what the second paragraph says
};

// The leader's points climb by threes with the last d20: three up to 4, six up to 10, nine up to
// 15, twelve up to 18, fifteen at 19. A 20 turns to the leader d4 drawn long before and tells 12 +
// 3 x die in digits, so a 1 gives 15 and a 4 gives 24.
TEST(Warrior, RowsLeadersAndRecognition) {
  const std::string holy = "They are led by a holy warrior";
  // Row 17 with a d16 of 4 tells a drunk group as row 4 does by itself, which shows the d16 handed
  // on to Warriors as its row. A d16 of 11 brings the fresh count d20 of Warriors with it: in {20,
  // 11, 1, 1, 1, 1, 5, 3, 10} the 5 is the count, the 3 the sentence and the 10 the recognition.
  const WarriorCase cases[] = {
      {"row 1-16 passes its own number; the d16 goes unused",
       {4, 12, 3, 1, 4, 2, 18},
       "One drunk warrior."},
      {"row 16", {16, 1, 1, 1, 4, 1, 11}, "Four mounted warriors"},
      {"row 17 takes the group from the d16",
       {17, 4, 2, 2, 1, 1, 1, 1},
       "Two drunk warriors.",
       holy + " of three extra points."},
      {"leader 4: three",
       {17, 9, 2, 1, 1, 1, 1, 4},
       "A warrior on a quest.",
       holy + " of three extra points."},
      {"leader 5: six", {17, 9, 2, 1, 1, 1, 1, 5}, "A warrior", holy + " of six extra points."},
      {"leader 10: six", {17, 9, 2, 1, 1, 1, 1, 10}, "A warrior", holy + " of six extra points."},
      {"leader 11: nine", {17, 9, 2, 1, 1, 1, 1, 11}, "A warrior", holy + " of nine extra points."},
      {"leader 15: nine", {17, 9, 2, 1, 1, 1, 1, 15}, "A warrior", holy + " of nine extra points."},
      {"leader 16: twelve",
       {17, 9, 2, 1, 1, 1, 1, 16},
       "A warrior",
       holy + " of twelve extra points."},
      {"leader 18: twelve",
       {17, 9, 2, 1, 1, 1, 1, 18},
       "A warrior",
       holy + " of twelve extra points."},
      {"leader 19: fifteen",
       {17, 9, 2, 1, 1, 1, 1, 19},
       "A warrior",
       holy + " of fifteen extra points."},
      {"leader 20, leader die 1: 15",
       {17, 9, 1, 1, 1, 1, 1, 20},
       "A warrior",
       holy + " of 15 extra points."},
      {"leader 20, leader die 2: 18",
       {17, 9, 2, 1, 1, 1, 1, 20},
       "A warrior",
       holy + " of 18 extra points."},
      {"leader 20, leader die 4: 24",
       {17, 9, 4, 1, 1, 1, 1, 20},
       "A warrior",
       holy + " of 24 extra points."},
      {"row 18: a woodsman",
       {18, 8, 3, 1, 1, 1, 20, 7},
       "A lonely mounted warrior",
       "There is also a woodsman leader of six extra points."},
      {"row 19: a nobleman and his badge",
       {19, 16, 4, 1, 4, 1, 20, 20},
       "Four mounted warriors",
       "There is also a nobleman of 24 extra points.  All of them bear the badge of the "
       "nobleman's house."},
      {"row 20, d20 10: mistaken; the d16 may need a fresh count d20",
       {20, 11, 1, 1, 1, 1, 5, 3, 10},
       "5 warriors are really hired muscle",
       "",
       "mistaken."},
      {"row 20, d20 11: right", {20, 1, 1, 1, 2, 1, 1, 11}, "Two warriors.", "", "right."},
  };
  for (const WarriorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Written w = RunGenerator(Warrior, c.faces);
    // Rows 17 to 20 add an empty line and a second paragraph to the four lines of the others. The
    // checks past the continue below index up to 5 and depend on the six lines asserted here.
    const bool leader = c.faces[0] >= 17;
    ASSERT_EQ(w.lines.size(), leader ? 6u : 4u);
    EXPECT_EQ(w.lines[0], "42 Warrior");
    EXPECT_EQ(w.lines[1], "");
    // Warrior leaves two empty lines after its heading where the other five generators leave one,
    // so its group stands at index 3.
    EXPECT_EQ(w.lines[2], "");
    EXPECT_TRUE(StartsWith(w.lines[3], c.group)) << w.lines[3];
    // The text ends as the last paragraph told: the group in rows 1 to 16, the leader or the
    // recognition in the others.
    EXPECT_EQ(w.state.EncounterText, w.lines.back());
    EXPECT_EQ(w.state.EncounterRoll, 42);
    // Warriors must leave Roll4 alone, as this d4 is drawn before it and needed after it when the
    // leader d20 is 20.
    EXPECT_EQ(w.state.Roll4, c.faces[2]) << "Roll4 is the leader die";
    EXPECT_EQ(w.state.Roll1, c.faces.back()) << "Roll1 is the last d20";
    if (!leader) continue;
    EXPECT_EQ(w.lines[4], "");
    if (!c.second.empty()) {
      EXPECT_EQ(w.lines[5], c.second);
    }
    if (!c.mark.empty()) {
      // The wording between opening and ending is free; the ending tells right from mistaken,
      // which changes between 10 and 11 on the last d20.
      EXPECT_TRUE(StartsWith(w.lines[5], "One of the warriors ")) << w.lines[5];
      EXPECT_TRUE(EndsWith(w.lines[5], c.mark)) << w.lines[5];
    }
  }
}

// ---------------------------------------------------------------------------------------
// Soldier. Faces: three d8 for the squad, the row d20, then the row's own dice (for the
// escort rows the d19 of Soldiers first).

struct SoldierCase {
  const char* name;
  // At least four faces: the loop reads faces[3] as the row, and faces[4] when that row is 18.
  std::vector<int> faces;
  Expect text;
};

// The squad is the sum of three d8, from 3 to 24. In the escort rows 2 to 5 the d19 picks the
// load, goods up to 5, a person from 6 to 18 and documents at 19, and the d20 after it adds an
// attack at 20. Row 19 draws a count d20 and then an origin d20: 10 is another unit, 11 to 15 a
// different army, 16 to 20 their own unit.
TEST(Soldier, RowsAndTheirFollowOns) {
  // The space at each end joins the squad's number before and the word after. Row 20 has a second
  // space before its verb, so its cases write the sentence out.
  const std::string local = " soldiers of the local army ";
  const std::string national = " soldiers of the national army ";
  const SoldierCase cases[] = {
      {"row 1: private soldiers, jostling", {1, 1, 1, 1}, {"3 private soldiers jostle"}},
      {"row 2, under attack on 20",
       {1, 2, 3, 2, 6, 20},
       {"Characters see 6 private soldiers escorting a person, and they are under attack."}},
      {"row 3, d20 19: a bare stop",
       {4, 4, 4, 3, 18, 19},
       {"Characters see 12 private soldiers escorting a person."}},
      {"row 5, d19 5: goods",
       {8, 8, 8, 5, 5, 1},
       {"Characters see 24 private soldiers escorting goods."}},
      {"row 4, d19 19: documents",
       {2, 2, 2, 4, 19, 1},
       {"Characters see 6 private soldiers escorting documents."}},
      {"row 4, d19 1: goods",
       {2, 2, 2, 4, 1, 1},
       {"Characters see 6 private soldiers escorting goods."}},
      {"row 6: the local army from here", {1, 1, 2, 6}, {"4" + local + "are quelling"}},
      {"row 8: a raid, the squad after the opener",
       {3, 3, 4, 8},
       {"The characters witness a raid by 10" + local + "on a business"}},
      {"row 9: a raid", {3, 3, 4, 9}, {"The characters witness a raid by 10" + local}},
      {"row 10", {1, 1, 1, 10}, {"3" + local + "are recruiting"}},
      {"row 12", {1, 1, 1, 12}, {"3" + local + "are being taunted by urchins"}},
      {"row 13, d20 14: restrained",
       {1, 1, 1, 13, 14},
       {"3" + local + "are making a show of force.  It is conspicuous", "", ".", "boorish"}},
      {"row 13, d20 15: boorish",
       {1, 1, 1, 13, 15},
       {"3" + local + "are making a show of force.  They are boorish about it."}},
      {"row 14: two pieces",
       {1, 1, 1, 14},
       {"3" + local + "insult", "women", " and/or abuse the men."}},
      {"row 15", {1, 1, 1, 15}, {"3" + local + "insult", "women", " and/or abuse the men."}},
      {"row 16: still the local army",
       {1, 1, 1, 16},
       {"3" + local + "are off duty and sightseeing."}},
      {"row 17: the national army",
       {1, 1, 1, 17},
       {"3" + national + "are off duty and carousing."}},
      {"row 18, d10 1: a lone warrior",
       {1, 1, 1, 18, 1},
       {"3" + national + "are off duty and brawling with", "warrior", ".", "warriors"}},
      {"row 18, d10 2",
       {1, 1, 1, 18, 2},
       {"3" + national + "are off duty and brawling with 2 warriors."}},
      {"row 18, d10 10", {1, 1, 1, 18, 10}, {"3" + national, "with 10 warriors."}},
      {"row 19, d20 1: one soldier, own army",
       {1, 1, 1, 19, 1, 10},
       {"3" + national + "are off duty and brawling with one soldier from another unit", "", ".",
        "other soldiers"}},
      {"row 19, d20 2, origin 11",
       {1, 1, 1, 19, 2, 11},
       {"3" + national + "are off duty and brawling with 2 other soldiers from a different army."}},
      {"row 19, d20 20, origin 15",
       {1, 1, 1, 19, 20, 15},
       {"3" + national, "with 20 other soldiers from a different army."}},
      {"row 19, origin 16",
       {1, 1, 1, 19, 5, 16},
       {"3" + national, "5 other soldiers from their own unit."}},
      {"row 19, origin 20",
       {1, 1, 1, 19, 5, 20},
       {"3" + national, "5 other soldiers from their own unit."}},
      {"row 20, d20 15: mistaken, after two spaces",
       {1, 1, 1, 20, 15},
       {"3 soldiers of the national army  take a character", "", "mistaken."}},
      {"row 20, d20 16: right",
       {1, 1, 1, 20, 16},
       {"3 soldiers of the national army  recognize a character", "", "right."}},
  };
  for (const SoldierCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No die or sum here can give 99, the largest being a squad of 24, so a field that still holds
    // it was not written.
    const Written w = RunGenerator(Soldier, c.faces, Before{.registers = 99});
    ASSERT_EQ(w.lines.size(), 3u);
    EXPECT_EQ(w.lines[0], "42 Soldier");
    EXPECT_EQ(w.lines[1], "");
    ExpectText(w.lines[2], c.text);
    EXPECT_EQ(w.state.EncounterText, w.lines[2]);
    EXPECT_EQ(w.state.EncounterRoll, 42);
    EXPECT_EQ(w.state.Roll4, c.faces[0] + c.faces[1] + c.faces[2]) << "Roll4 is the squad";
    EXPECT_EQ(w.state.Roll1, c.faces.back()) << "Roll1 is the last die";
    // Row 18 keeps its d10, the number of warriors, in Roll3 and, as the last die, in Roll1 too:
    // {1, 1, 1, 18, 10} leaves 10 in both.
    EXPECT_EQ(w.state.Roll3, c.faces[3] == 18 ? c.faces[4] : 99) << "Roll3 only for row 18";
  }
}

// 19 is the top face of the d19 and the one that gives documents. The result is a phrase without
// subject or stop, for Soldier to build into its sentence, so it comes back through the target and
// the desk's lines stay empty.
TEST(Soldiers, EmptiesItsTargetAndRollsAD19) {
  ScriptedDesk scripted({19});
  std::string target = "whatever the caller held";
  Soldiers(scripted.desk, target);
  EXPECT_TRUE(scripted.Done());
  EXPECT_EQ(target, "escorting documents");
  EXPECT_EQ(scripted.desk.Roll1, 19);
  EXPECT_TRUE(scripted.desk.lines.empty());
}

// ---------------------------------------------------------------------------------------
// Town watch. Faces: situation d20, patrol-or-situation d2, two d6 for the patrol; for a
// situation the guard count d12, then the row's own dice.

struct TownCase {
  const char* name;
  std::vector<int> faces;
  Expect text;
  int roll1;  // the last d20
  int roll2;  // the guard count, or 77 as it was before
  int roll6;  // the patrol size, or the urchin die
};

// The two patrol d6 are drawn in every case, and the guard d12 whenever the d2 says situation,
// whether the text uses them or not. {17, 2, 1, 1, 4, 1, 1} has a guard count of 4 but tells a
// raid by 2 guard, the sum of its two d10. Off duty, the text changes between 10 and 11, 15 and
// 16, and 19 and 20 of the follow-on d20, and a 20 draws a d2 for mistaken or correct.
TEST(Town, PatrolAndSituations) {
  const std::string routine = "The characters see a seemingly routine patrol of ";
  // The guard count goes between routine and this piece; "guard" stays singular for 12 as it does
  // for 1.
  const std::string mission = " guard, which is in truth on a secret mission.  ";
  const TownCase cases[] = {
      {"patrol of 2: guard stays singular", {5, 1, 1, 1}, {"Regular patrol of 2 guard."}, 5, 77, 2},
      {"patrol of 12", {20, 1, 6, 6}, {"Regular patrol of 12 guard."}, 20, 77, 12},
      {"off duty, one guard",
       {1, 2, 3, 4, 1, 1},
       {"One guard off duty, drunk and disorderly."},
       1,
       1,
       7},
      {"off duty, twelve guards",
       {10, 2, 1, 1, 12, 6},
       {"12 guards are off duty, trying to start a fight."},
       6,
       12,
       2},
      {"off duty 10: still a fight",
       {4, 2, 1, 1, 2, 10},
       {"2 guards are off duty, trying to start a fight."},
       10,
       2,
       2},
      {"off duty 11: the quoted protection",
       {4, 2, 1, 1, 1, 11},
       {"One guard off duty ", "", " for \"protection\"."},
       11,
       1,
       2},
      {"off duty 15",
       {4, 2, 1, 1, 3, 15},
       {"3 guards are off duty ", "", " for \"protection\"."},
       15,
       3,
       2},
      {"off duty 16: jostling", {4, 2, 1, 1, 3, 16}, {"3 guards are off duty ", "jostl"}, 16, 3, 2},
      {"off duty 19: jostling", {4, 2, 1, 1, 1, 19}, {"One guard off duty ", "jostl"}, 19, 1, 2},
      {"off duty 20, d2 1: mistaken",
       {7, 2, 1, 1, 1, 20, 1},
       {"One guard off duty mistakenly recognizes character."},
       20,
       1,
       2},
      {"off duty 20, d2 2: correct",
       {7, 2, 1, 1, 4, 20, 2},
       {"4 guards are off duty correctly recognizes character."},
       20,
       4,
       2},
      {"chase: one guard, one urchin",
       {11, 2, 1, 1, 1, 1, 12},
       {"One guard is chasing a street urchin that has stolen something."},
       12,
       1,
       1},
      {"chase: one guard, two urchins",
       {11, 2, 1, 1, 1, 2, 1},
       {"One guard is chasing 2 street urchins that have stolen something."},
       1,
       1,
       2},
      {"chase: guards, one urchin, hauled in",
       {11, 2, 1, 1, 3, 1, 17},
       {"Guards are chasing a street urchin to haul him in for questioning about a crime."},
       17,
       3,
       1},
      {"chase: guards, six urchins, hauled in",
       {12, 2, 6, 6, 5, 6, 13},
       {"Guards are chasing 6 street urchins to haul them in for questioning about a crime."},
       13,
       5,
       6},
      {"chase: for slavers",
       {12, 2, 6, 6, 5, 6, 18},
       {"Guards are chasing 6 street urchins.  ", "slavers"},
       18,
       5,
       6},
      {"chase: one urchin, for slavers",
       {12, 2, 6, 6, 1, 1, 20},
       {"One guard is chasing a street urchin.  ", "slavers"},
       20,
       1,
       1},
      {"secret mission of 1 guard, no heed",
       {13, 2, 1, 1, 1, 15},
       {routine + "1" + mission, "no heed"},
       15,
       1,
       2},
      {"secret mission, memorised",
       {16, 2, 1, 1, 12, 16},
       {routine + "12" + mission, "memorises"},
       16,
       12,
       2},
      {"secret mission, memorised at 19",
       {16, 2, 1, 1, 12, 19},
       {routine + "12" + mission, "memorises"},
       19,
       12,
       2},
      {"secret mission, summons",
       {14, 2, 1, 1, 2, 20},
       {routine + "2" + mission, "summons"},
       20,
       2,
       2},
      {"raid by 2, whatever the guard count",
       {17, 2, 1, 1, 4, 1, 1},
       {"The characters see a building raided by 2 guard."},
       17,
       4,
       2},
      {"raid by 20",
       {18, 2, 1, 1, 1, 10, 10},
       {"The characters see a building raided by 20 guard."},
       18,
       1,
       2},
      {"recognition, one guard, wrong",
       {19, 2, 1, 1, 1, 1},
       {"A lone guard ", "", "mistaken.", "Patrol"},
       19,
       1,
       2},
      {"recognition, one guard, right",
       {20, 2, 1, 1, 1, 2},
       {"A lone guard ", "", "right."},
       20,
       1,
       2},
      {"recognition, a patrol, right",
       {19, 2, 1, 1, 7, 2},
       {"Patrol of 7 guards, ", "", "right."},
       19,
       7,
       2},
      {"recognition, a patrol, wrong",
       {20, 2, 1, 1, 2, 1},
       {"Patrol of 2 guards, ", "", "mistaken."},
       20,
       2,
       2},
  };
  for (const TownCase& c : cases) {
    SCOPED_TRACE(c.name);
    // 77 is above what the dice and sums here can give, so a patrol, which draws no guard count,
    // shows Roll2 still as it was.
    const Written w = RunGenerator(Town, c.faces, Before{.registers = 77});
    ExpectThreeLines(w.lines, "42 Town Watch");
    // A fatal check inside a helper ends the helper and not this test, so the size is asserted
    // again here before index 2 is read.
    ASSERT_EQ(w.lines.size(), 3u);
    ExpectText(w.lines[2], c.text);
    EXPECT_EQ(w.state.EncounterText, w.lines[2]);
    EXPECT_EQ(w.state.EncounterRoll, 42);
    // Given by the case and not taken from faces.back(), because a raid ends on two d10 and a
    // recognition on a d2, and neither goes into Roll1. For {17, 2, 1, 1, 4, 1, 1} it stays at the
    // situation d20, 17.
    EXPECT_EQ(w.state.Roll1, c.roll1);
    EXPECT_EQ(w.state.Roll2, c.roll2);
    // The sum of the two patrol d6, except in a chase, whose urchin d6 is written over it: {11, 2,
    // 1, 1, 3, 1, 17} ends at 1, not 2.
    EXPECT_EQ(w.state.Roll6, c.roll6);
  }
}

// ---------------------------------------------------------------------------------------
// Adventurer. Faces: two d8 for the band, the warrior d10, the activity d20, then the
// row's own die.

// Two d8 faces that add up to `band` (2 to 16).
std::vector<int> BandFaces(int band) {
  // Gives the first die as much as it can hold while the second keeps at least 1: 16 is 8 and 8, 9
  // is 8 and 1, 8 is 7 and 1, 2 is 1 and 1. A band outside 2 to 16 would yield a number that is no
  // face of a d8.
  const int first = band > 8 ? 8 : band - 1;
  return {first, band - first};
}

// The roster fills the places the warriors leave, band minus warriors, in a fixed order: a mage, a
// priest, a second mage, a second priest, then thief/assassins for the rest. A band of 8 with 2
// warriors leaves 6, told as 2 Magi, 2 Priests and 2 Thief/assassins.
TEST(Adventurer, RosterForEveryRemainder) {
  struct RosterCase {
    int band, warriors;
    std::vector<std::string> roster;  // the lines between the heading's empty line and the next
  };
  const std::vector<std::string> mixed = {"Band of adventurers."};
  const RosterCase cases[] = {
      {2, 1, {"1 Warrior", "1 Mage"}},
      {5, 3, {"3 Warriors", "1 Mage", "1 Priest"}},
      {5, 2, {"2 Warriors", "2 Magi", "1 Priest"}},
      {14, 10, {"10 Warriors", "2 Magi", "2 Priests"}},
      {6, 1, {"1 Warrior", "2 Magi", "2 Priests", "1 Thief/assassin"}},
      {8, 2, {"2 Warriors", "2 Magi", "2 Priests", "2 Thief/assassins"}},
      {16, 1, {"1 Warrior", "2 Magi", "2 Priests", "11 Thief/assassins"}},
      {16, 9, {"9 Warriors", "2 Magi", "2 Priests", "3 Thief/assassins"}},
  };
  for (const RosterCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.band) + " with " + std::to_string(c.warriors) + " warriors");
    std::vector<int> faces = BandFaces(c.band);
    // Activity 5 needs no follow-on die, so these two faces complete the script; another activity
    // might ask for one more.
    faces.insert(faces.end(), {c.warriors, 5});
    const Written w = RunGenerator(Adventurer, faces);
    std::vector<std::string> expected = {"42 Adventurer", "", "Band of adventurers."};
    expected.insert(expected.end(), c.roster.begin(), c.roster.end());
    expected.push_back("");
    // One more than expected, for the activity paragraph, whose wording is not compared here. The
    // size must hold before that last line is cut off below.
    ASSERT_EQ(w.lines.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(w.lines.begin(), w.lines.end() - 1), expected);
    EXPECT_EQ(w.state.Roll4, c.band);
    EXPECT_EQ(w.state.Roll3, c.warriors);
  }
  // Each remainder from 1 to 15 adds one member: the roster holds exactly R of them.
  for (int rest = 1; rest <= 15; ++rest) {
    // Picks a warrior d10 that leaves the wanted remainder in a band two d8 can make. Up to 6 the
    // band is 11, so a remainder of 1 takes 10 warriors and 6 takes 5. From 7 the band is 16, so 7
    // takes 9 warriors and 15 takes 1.
    const int warriors = rest <= 6 ? 10 - rest + 1 : 16 - rest;
    const int band = warriors + rest;
    std::vector<int> faces = BandFaces(band);
    faces.insert(faces.end(), {warriors, 5});
    const Written w = RunGenerator(Adventurer, faces);
    int members = 0;
    // Starts past the heading, the empty line, the band's line and the warriors, and stops before
    // the empty line and the activity. Adding 2 to line, instead of taking it from size(), avoids
    // an unsigned wrap if fewer than two lines came back.
    for (std::size_t line = 4; line + 2 < w.lines.size(); ++line) {
      // stoi reads the leading number and stops at the space, so "11 Thief/assassins" adds 11; a
      // line with no number in front would throw.
      members += std::stoi(w.lines[line]);
    }
    EXPECT_EQ(members, rest) << "remainder " << rest;
  }
}

// When the warrior d10 reaches or passes the band, nobody is left for a roster, and the band's own
// number is told: a band of 2 with a d10 of 10 is 2 warriors, not 10.
TEST(Adventurer, AllWarriors) {
  for (const auto& [band, warriors] : {std::pair{2, 2}, std::pair{2, 10}, std::pair{10, 10}}) {
    std::vector<int> faces = BandFaces(band);
    faces.insert(faces.end(), {warriors, 16});
    const Written w = RunGenerator(Adventurer, faces);
    ASSERT_EQ(w.lines.size(), 5u);
    EXPECT_EQ(w.lines[0], "42 Adventurer");
    EXPECT_EQ(w.lines[1], "");
    EXPECT_EQ(w.lines[2], "Band of " + std::to_string(band) + " warrior adventurers.");
    EXPECT_EQ(w.lines[3], "");
    EXPECT_EQ(w.lines[4], w.state.EncounterText);
  }
}

// The d100 of the first activities changes the text between 75 and 76, and the recognition d20 of
// the last ones changes it between 15 and 16.
TEST(Adventurer, Activities) {
  struct ActivityCase {
    const char* name;
    std::vector<int> rolls;  // the activity d20 and its follow-on
    Expect text;
    // 42 unless the activity puts its d100 here, as the cases at 1 and 4 do. The d100 of 11 and 12
    // is told as a percentage and leaves 42 standing.
    int encounterRoll;
  };
  const ActivityCase cases[] = {
      {"1, d100 1: asks for ideas", {1, 1}, {"The band ", "  They will ask the characters"}, 1},
      {"4, d100 75: asks for ideas", {4, 75}, {"The band ", "  They will ask the characters"}, 75},
      {"4, d100 76: no suggestion", {4, 76}, {"The band ", "", ".", "ideas"}, 76},
      {"5: recruiting", {5}, {"The band ", "recruit"}, 42},
      {"8: recruiting", {8}, {"The band ", "recruit"}, 42},
      {"9: a leader wanted", {9}, {"The band ", "leader.  "}, 42},
      {"11, d100 1", {11, 1}, {"The band", "tall tales.  1% of which are true.", "true."}, 42},
      {"12, d100 100",
       {12, 100},
       {"The band", "tall tales.  100% of which are true.", "true."},
       42},
      {"13: tight-lipped", {13}, {"The band ", ".  Tight-lipped"}, 42},
      {"18: drunken", {18}, {"Drunken adventurers"}, 42},
      {"19, d20 15: mistaken", {19, 15}, {"The band ", "", "mistaken."}, 42},
      {"20, d20 16: right", {20, 16}, {"The band ", "", "right."}, 42},
  };
  for (const ActivityCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A band of 1 + 1 = 2 with 2 warriors has no roster, so there are five lines and the activity
    // stands at index 4.
    std::vector<int> faces = {1, 1, 2};
    faces.insert(faces.end(), c.rolls.begin(), c.rolls.end());
    const Written w = RunGenerator(Adventurer, faces);
    ASSERT_EQ(w.lines.size(), 5u);
    EXPECT_EQ(w.lines[0], "42 Adventurer");
    ExpectText(w.lines[4], c.text);
    ExpectCompleteDescription(w.lines[4]);
    EXPECT_EQ(w.state.EncounterRoll, c.encounterRoll);
    // Roll1 is the last d20: the recognition die, else the activity die.
    EXPECT_EQ(w.state.Roll1, c.rolls[0] >= 19 ? c.rolls[1] : c.rolls[0]);
  }
}

// ---------------------------------------------------------------------------------------
// Assassin. Faces: the d6 of the trade, the assistant d100, the row d20, then the row's
// own dice.

struct AssassinCase {
  const char* name;
  std::vector<int> faces;
  Expect text;
  int encounterRoll;  // the last d100 drawn
};

// A trade die of 5 or 6 makes a spy, and the d100 after it gives an assistant up to 15. Of the
// rows, 5 to 7 seek an undercover agent, with a d20 that turns from this city to another after 10;
// 8 to 11 tell an open operation elsewhere and 12 to 17 one here.
TEST(Assassin, SpyRows) {
  // Breaks off inside the brackets, because the rows that share this opening part later: their
  // cases ask for "delegation" and then for the city at the end.
  const std::string open =
      "Spy tries to recruit a character for an open operation (a trade mission, ";
  const AssassinCase cases[] = {
      {"d6 5, d100 16: no assistant",
       {5, 16, 1},
       {"Spy is startled", "  He will", ".", "assistant"},
       16},
      {"d6 6, d100 15: an assistant", {6, 15, 1}, {"Spy, with assistant, is startled"}, 15},
      {"d100 1: an assistant", {5, 1, 1}, {"Spy, with assistant, is startled"}, 1},
      {"2, d20 15: correct",
       {5, 100, 2, 15},
       {"Spy correctly recognizes character.", "", "Spy correctly recognizes character."},
       100},
      {"4, d20 16: mistaken",
       {5, 50, 4, 16},
       {"Spy mistakenly recognizes character.", "", "Spy mistakenly recognizes character."},
       50},
      {"5, d20 10: for this city",
       {5, 50, 5, 10},
       {"Spy tries to recruit a character as an undercover agent ", "",
        "this city against another."},
       50},
      {"7, d20 11: for another city",
       {5, 50, 7, 11},
       {"Spy tries to recruit a character as an undercover agent ", "",
        "another city against this one."},
       50},
      {"8: an operation elsewhere", {5, 50, 8}, {open, "delegation", " in another city."}, 50},
      {"11: an operation elsewhere", {5, 50, 11}, {open, "delegation", " in another city."}, 50},
      {"12: an operation here", {5, 50, 12}, {open, "delegation", " in this city."}, 50},
      {"17: an operation here", {5, 50, 17}, {open, "delegation", " in this city."}, 50},
      {"18, d20 10: a fellow agent",
       {5, 50, 18, 10},
       {"Spy tries to hand a character a stolen document.  ", "", "agent."},
       50},
      {"19, d20 11: pursued",
       {5, 50, 19, 11},
       {"Spy tries to hand a character a stolen document.  Pursued"},
       50},
      {"20, d20 1: suspected",
       {5, 50, 20, 1},
       {"Spy is a counter-spy of this city.  He tries to entrap a character because he suspects"},
       50},
      {"20, d20 20: framed",
       {5, 50, 20, 20},
       {"Spy is a counter-spy", "because he will frame"},
       50},
  };
  for (const AssassinCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Written w = RunGenerator(Assassin, c.faces);
    ExpectThreeLines(w.lines, "42 Spy");
    ASSERT_EQ(w.lines.size(), 3u);
    // Recognitions give the same sentence as prefix and as suffix, so that nothing can follow its
    // stop.
    ExpectText(w.lines[2], c.text);
    EXPECT_EQ(w.state.EncounterText, w.lines[2]);
    // Spies draw one d100, the assistant's, so this equals faces[1] in each case here.
    EXPECT_EQ(w.state.EncounterRoll, c.encounterRoll);
    EXPECT_EQ(w.state.Roll6, c.faces[0]);
    EXPECT_EQ(w.state.Roll1, c.faces.back()) << "Roll1 is the last d20";
  }
}

// Row 20 draws two d20 that work apart. The first recognizes correctly up to 4 and mistakenly from
// 5; the second picks whom he takes the character for, a fellow assassin at 5, his employer at 6,
// his victim at 15, and from 16 nobody, where the sentence just stops. {2, 90, 20, 5, 6} is
// therefore mistaken, as his employer.
TEST(Assassin, AssassinRows) {
  const AssassinCase cases[] = {
      {"d6 4, d100 16: no assistant",
       {4, 16, 1, 1},
       {"Assassin tries to join the characters' party to learn", "", ".", "assistant"},
       16},
      {"d6 1, d100 15: an assistant",
       {1, 15, 6, 20},
       {"Assassin, with assistant, tries to join", "", "from himself."},
       15},
      {"1, d20 5: the quoted job, its stop inside",
       {3, 90, 1, 5},
       {"Assassin tries to join the characters' party to enlist", "\"", ".\""},
       90},
      {"1, d20 8", {3, 90, 1, 8}, {"Assassin tries to join", "\"", ".\""}, 90},
      {"7, d20 5: the rooftop",
       {2, 90, 7, 5},
       {"Assassin is seen by a character preparing a killing.  He waits on a rooftop"},
       90},
      {"10, d20 16: rehearsing on the character",
       {2, 90, 10, 16},
       {"Assassin is seen", "  He is rehearsing"},
       90},
      {"11: fleeing", {2, 90, 11}, {"Assassin is fleeing the town guard.  He knocks"}, 90},
      {"13, d20 3", {2, 90, 13, 3}, {"Assassin makes an attempt on a town guardsman."}, 90},
      {"14, d20 4",
       {2, 90, 14, 4},
       {"Assassin makes an attempt on a noble's personal retainer/guard."},
       90},
      {"16, d20 11", {2, 90, 16, 11}, {"Assassin makes an attempt on a noble."}, 90},
      {"17, d20 12", {2, 90, 17, 12}, {"Assassin makes an attempt on a townsperson."}, 90},
      {"18, d100 85: noticed",
       {2, 90, 18, 85},
       {"Assassin is overheard", ".  He notices the listeners.  He will try to silence them."},
       85},
      {"19, d100 86: unnoticed",
       {2, 90, 19, 86},
       {"Assassin is overheard", "", "employer.", "notices"},
       86},
      {"20, d20 4, d20 5",
       {2, 90, 20, 4, 5},
       {"Assassin correctly recognizes character as a fellow assassin."},
       90},
      {"20, d20 5, d20 6",
       {2, 90, 20, 5, 6},
       {"Assassin mistakenly recognizes character as his employer."},
       90},
      {"20, d20 20, d20 15",
       {2, 90, 20, 20, 15},
       {"Assassin mistakenly recognizes character as his victim."},
       90},
      {"20, d20 1, d20 16: a bare stop",
       {2, 90, 20, 1, 16},
       {"Assassin correctly recognizes character.", "", "Assassin correctly recognizes character."},
       90},
      {"20, d20 5, d20 20: a bare stop",
       {2, 90, 20, 5, 20},
       {"Assassin mistakenly recognizes character.", "",
        "Assassin mistakenly recognizes character."},
       90},
  };
  for (const AssassinCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Written w = RunGenerator(Assassin, c.faces);
    ASSERT_EQ(w.lines.size(), 3u);
    EXPECT_EQ(w.lines[0], "42 Assassin");
    EXPECT_EQ(w.lines[1], "");
    ExpectText(w.lines[2], c.text);
    EXPECT_EQ(w.state.EncounterText, w.lines[2]);
    // Rows 18 and 19 draw a second d100 that replaces the assistant's: {2, 90, 18, 85} ends at 85,
    // not 90. With 85 he notices the listeners, with 86 he does not.
    EXPECT_EQ(w.state.EncounterRoll, c.encounterRoll);
    EXPECT_EQ(w.state.Roll6, c.faces[0]);
    // The last face of these two rows is a d100, which does not go into Roll1, so the row d20 is
    // what stays there.
    const bool overheard = c.faces[2] == 18 || c.faces[2] == 19;
    EXPECT_EQ(w.state.Roll1, overheard ? c.faces[2] : c.faces.back()) << "Roll1 is the last d20";
  }
}

// ---------------------------------------------------------------------------------------
// The sweep's rows.

std::vector<sweep::Row> Rows() {
  // The first paragraph, a group or a band, as its group face says.
  const auto barbarian = [](const sweep::Swept& s) {
    const std::string& first = s.lines[2];
    // Groups 19 and 20 are bands, whose paragraph closes with a stop after the points or the
    // escort; a smaller group ends on the noun with no stop. The name in the brackets must match
    // an axis of the Barbarian row below.
    if (s["group"] >= 19) {
      EXPECT_TRUE(EndsWith(first, " extra points.") || EndsWith(first, " watching over them."));
      // A band's number stands two spaces from its terrain, as in "30  mountain".
      EXPECT_NE(first.find("  "), std::string::npos);
    } else {
      EXPECT_TRUE(EndsWith(first, "barbarian") || EndsWith(first, "barbarians"));
    }
  };
  // The group face and the activity face, and the free dice between them: for a band
  // its points and its escort's size, for group 20 a fresh d20 first.
  const auto barbarianFaces = [](const sweep::Path& p) {
    const int group = p["group"];
    std::vector<int> forced{kFree, group};
    // A small group draws two dice here, the band d20 and the escort d4. Group 19 adds its points
    // and escort size, making 4, and 20 adds its fresh d20 as well, making 5. A wrong number would
    // force the activity face onto another die.
    forced.insert(forced.end(), group == 20 ? 5 : group == 19 ? 4 : 2, kFree);
    forced.push_back(p["activity"]);
    return forced;
  };
  // The army its row belongs to; the row of 20 sets its verb off by two spaces.
  const auto soldier = [](const sweep::Swept& s) {
    const int row = s["row"];
    const std::string& text = s.text;
    // Rows 5 and 16 are the last for the private soldiers and for the local army. The spaces at
    // both ends belong to the check, as the row of 20 adds one more to them.
    const std::string army = row <= 5    ? " private soldiers "
                             : row <= 16 ? " soldiers of the local army "
                                         : " soldiers of the national army ";
    EXPECT_TRUE(Contains(text, army)) << text;
    if (row == 20) {
      EXPECT_TRUE(Contains(text, army + " ")) << "two spaces before the verb";
      EXPECT_TRUE(EndsWith(text, ".")) << text;
    } else {
      ExpectCompleteDescription(text);
    }
  };
  // A band of warriors alone, or the roster of a mixed band under its warriors.
  const auto adventurer = [](const sweep::Swept& s) {
    const int warriors = s["warriors"];
    const std::vector<std::string>& lines = s.lines;
    // Five lines mean warriors alone; the shortest roster adds two, the warriors and one mage, and
    // makes seven.
    if (lines.size() == 5) {
      EXPECT_TRUE(StartsWith(lines[2], "Band of ") && EndsWith(lines[2], " warrior adventurers."));
    } else {
      EXPECT_EQ(lines[2], "Band of adventurers.");
      // The warrior d10 is told as it fell and needs no cap, because a roster appears when it is
      // smaller than the band.
      EXPECT_EQ(lines[3], warriors == 1 ? "1 Warrior" : std::to_string(warriors) + " Warriors");
    }
  };
  // The heading of the trade, and a paragraph that opens with it; a quoted message
  // closes on its quote.
  const auto assassin = [](const sweep::Swept& s) {
    const bool spy = s["trade"] >= 5;
    // The table row allows both headings, so the one that belongs to the trade die is settled
    // here.
    EXPECT_EQ(s.lines[0], std::to_string(sweep::kClick) + (spy ? " Spy" : " Assassin"));
    const std::string& text = s.text;
    EXPECT_TRUE(StartsWith(text, spy ? "Spy" : "Assassin")) << text;
    if (EndsWith(text, ".\"")) {
      EXPECT_TRUE(Contains(text, " \"")) << text;
    } else {
      ExpectCompleteDescription(text);
    }
  };
  // The lambdas above capture nothing, because the rows keep them and they are called after Rows()
  // has returned. A forced list gives faces in drawing order, with kFree for dice the axes do not
  // name. Warrior and Town have none: their two axes are the first two dice they draw.
  return {
      {.name = "Barbarian",
       .write = Barbarian,
       .headings = {"Uncivilized barbarian"},
       .shapes = {"HETEP"},
       .axes = {{"group", sweep::Each(1, 20)}, {"activity", sweep::Each(1, 20)}},
       .forced = barbarianFaces,
       .also = barbarian},
      // Four lines, or six where the row tells a second paragraph; two empty lines after
      // the heading.
      {.name = "Warrior",
       .write = Warrior,
       .headings = {"Warrior"},
       .shapes = {"HEEP", "HEEPEP"},
       .axes = {{"row", sweep::Each(1, 20)}, {"group", sweep::Each(1, 16)}},
       .also = [](const sweep::Swept& s) { EXPECT_EQ(s.lines.size(), s["row"] <= 16 ? 4u : 6u); }},
      {.name = "Soldier",
       .write = Soldier,
       .headings = {"Soldier"},
       .shapes = {"HET"},
       .axes = {{"row", sweep::Each(1, 20)}},
       .seeds = 10,
       .forced =
           [](const sweep::Path& p) {
             // The three squad d8 come before the row d20 and stay free. The row's own dice are
             // not listed, as their number differs from row to row.
             return std::vector<int>{kFree, kFree, kFree, p["row"]};
           },
       .also = soldier},
      // A patrol, or one of the situations.
      {.name = "Town",
       .write = Town,
       .headings = {"Town Watch"},
       .shapes = {"HEP"},
       .axes = {{"situation", sweep::Each(1, 20)}, {"patrol or situation", sweep::Each(1, 2)}},
       .seeds = 8,
       .also =
           [](const sweep::Swept& s) {
             // Compares two truths, so it fails when a patrol is not told as one and also when a
             // situation is.
             EXPECT_EQ(s["patrol or situation"] == 1, StartsWith(s.text, "Regular patrol of "));
           }},
      {.name = "Adventurer",
       .write = Adventurer,
       .headings = {"Adventurer"},
       .shapes = {"HETEP", "HETTTEP", "HETTTTEP", "HETTTTTEP"},
       .axes = {{"warriors", sweep::Each(1, 10)}, {"activity", sweep::Each(1, 20)}},
       .forced =
           [](const sweep::Path& p) {
             // The band's two d8 are free, so the axes alone do not settle whether a roster
             // appears, and the row allows shapes with and without one.
             return std::vector<int>{kFree, kFree, p["warriors"], p["activity"]};
           },
       .also = adventurer},
      {.name = "Assassin",
       .write = Assassin,
       .headings = {"Assassin", "Spy"},
       .shapes = {"HET"},
       .axes = {{"trade", sweep::Each(1, 6)}, {"row", sweep::Each(1, 20)}},
       .seeds = 3,
       .forced =
           [](const sweep::Path& p) {
             // The assistant d100 between the two axes stays free, so a text may name an assistant
             // or not; the check above asks for the trade at its start, which both forms have.
             return std::vector<int>{p["trade"], kFree, p["row"]};
           },
       .also = assassin},
  };
}

// KindSweep comes with the included headers and takes one row as its parameter; without this line
// the table would not be run. sweep::RowName makes the test names, which gtest needs to be unique
// among the rows.
INSTANTIATE_TEST_SUITE_P(Fighters, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

}  // namespace
}  // namespace quendrel::testing
