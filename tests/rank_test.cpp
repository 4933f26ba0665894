/*
 * Runs five encounter generators on scripted dice and compares what they write. Faces are consumed
 * in the order a generator draws them, so a list must match its path die for die, including dice
 * whose result is not shown. The first tests pin chosen paths, often on both sides of a boundary,
 * by the paragraph's beginning and end and by the EncounterRoll left behind. Rows() then describes
 * the same generators for a sweep over ranges of faces, with a check function for each. A change
 * in draw order therefore touches both the face lists and the axes.
 */
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "encounters/generators.h"
#include "tests/support.h"
#include "tests/sweep.h"

namespace quendrel::testing {
namespace {

using strings::Contains;
using strings::EndsWith;
using strings::StartsWith;

// ---------------------------------------------------------------------------------------
// Aristocrat. Faces: origin d100, rank d100, the retinue's dice, situation d100, then
// the situation's follow-on.

const std::array<std::string, 6> kLabels = {
    "   personal guard: ", "           squire: ", "           knight: ",
    "      men at arms: ", " mercinary knight: ", "         retainer: ",
};

// The labels carry their own padding and the number is simply appended, so counts must come in the
// order of kLabels: guard, squire, knight, men at arms, mercenary, retainer.
std::vector<std::string> Retinue(const std::array<int, 6>& counts) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    lines.push_back(kLabels[i] + std::to_string(counts[i]));
  }
  return lines;
}

TEST(Aristocrat, ElevenLinesForALocalGentleman) {
  // Local gentleman: no retinue dice at all; situation 55, the expedition recruiter.
  const Written w = RunGenerator(Aristocrat, {1, 50, 55}, {.EncounterRoll = 7});
  const std::string& text = w.state.EncounterText;
  // The heading shows the 7 passed in, because it is written before the situation d100 replaces
  // EncounterRoll. The eleven lines are heading, blank, rank, six counts, blank and paragraph.
  std::vector<std::string> expected = {"7 Aristocrat", "", "Local gentleman"};
  for (const std::string& line : Retinue({0, 0, 0, 0, 0, 0})) expected.push_back(line);
  expected.push_back("");
  expected.push_back(text);
  EXPECT_EQ(w.lines, expected);
  EXPECT_TRUE(StartsWith(text, "The aristocrat is recruiting for an expedition")) << text;
  EXPECT_FALSE(Contains(text, "STALE"));
  // Equal widths line up the colons, so that the counts start in the same column.
  for (const std::string& label : kLabels) EXPECT_EQ(label.size(), 19u) << label;
}

TEST(Aristocrat, OriginAndRankWords) {
  // Origins and ranks sit on the edges of their bands: 75 is still Local and 76 is Non human, 25
  // is a merchant and 26 a gentleman. The number of ones must equal the dice that this rank draws
  // for this origin, or the situation face below would be read by the wrong die.
  struct Case {
    int origin, rank;
    std::vector<int> retinue;  // the rank's dice, faces of 1
    std::string line;
  };
  // Local merchants, gentlemen and knights draw at most a squire's d2; the words from
  // "knight " on keep their trailing space.
  const Case cases[] = {
      {75, 25, {1}, "Local merchant"},
      {76, 26, {1}, "Non human gentleman"},
      {90, 51, {1, 1, 1}, "Non human knight "},
      {91, 75, {1, 1, 1}, "Foreign knight "},
      {97, 76, {1, 1, 1}, "Foreign baron "},
      {98, 86, {1, 1, 1}, "Indepedent baron "},
      {100, 87, {1, 1, 1, 1}, "Indepedent count "},
      {1, 92, {1, 1, 1}, "Local count "},
      {1, 93, {1, 1, 1, 1, 1, 1}, "Local marquis "},
      {1, 97, {1, 1, 1, 1, 1, 1}, "Local marquis "},
      {1, 98, {1, 1, 1}, "Local duke "},
      {1, 99, {1, 1, 1}, "Local duke "},
      {1, 100, {1, 1, 1, 1, 1, 1}, "Local prince "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<int> faces = {c.origin, c.rank};
    faces.insert(faces.end(), c.retinue.begin(), c.retinue.end());
    // Situation 100 draws nothing further, so it can close the list for any rank.
    faces.push_back(100);
    const Written w = RunGenerator(Aristocrat, faces);
    ASSERT_EQ(w.lines.size(), 11u);
    EXPECT_EQ(w.lines[2], c.line);
  }
}

TEST(Aristocrat, RetinueFormulas) {
  // In the case names T is the sum of the five counts before the retainers, and R is the
  // retainers. The "foreign" cases use origins above 75, so they take in non-humans and
  // independents as well.
  struct Case {
    const char* name;
    int origin, rank;
    std::vector<int> dice;
    std::array<int, 6> counts;  // guard, squire, knight, men at arms, mercenary, retainer
  };
  // For the foreign baron the dice 2, 3, 4 are guards, knights and men at arms, and one squire
  // comes without a die. T is 2 + 1 + 3 + 4 = 10, so the retainers are 2 * 10 + 2 = 22. For the
  // foreign duke the last die counts knights by tens: 6 gives 60, T is 3 + 4 + 60 + 5 = 72, and 3T
  // is 216.
  const Case cases[] = {
      {"local gentleman has no one", 1, 26, {}, {0, 0, 0, 0, 0, 0}},
      {"local merchant, d2 - 1 squires at most", 1, 1, {2}, {0, 1, 0, 0, 0, 0}},
      {"local knight, no squire", 1, 51, {1}, {0, 0, 0, 0, 0, 0}},
      {"foreign merchant, d6 - 1 retainers", 91, 1, {1}, {0, 1, 0, 0, 0, 0}},
      {"foreign gentleman", 91, 50, {6}, {1, 0, 0, 0, 0, 5}},
      {"foreign knight", 91, 75, {4, 1, 6}, {0, 1, 3, 0, 0, 5}},
      {"local baron", 1, 76, {2, 3, 4, 10}, {1, 1, 3, 3, 0, 10}},
      {"foreign baron, 2T + 2", 76, 86, {2, 3, 4}, {2, 1, 3, 4, 0, 22}},
      {"local count", 1, 87, {4, 6, 1}, {4, 1, 6, 0, 0, 1}},
      {"foreign count: T 17, R 21", 98, 92, {3, 2, 3, 6}, {3, 1, 5, 6, 2, 21}},
      {"local marquis, fewest retainers", 75, 93, {1, 1, 1, 1, 1, 1}, {1, 1, 2, 1, 0, 1}},
      {"local marquis, most retainers 11", 75, 97, {6, 4, 4, 4, 6, 6}, {6, 1, 8, 4, 0, 11}},
      {"foreign marquis, 2T", 76, 97, {8, 8, 8, 6, 6}, {8, 1, 16, 12, 2, 78}},
      {"local duke, knights by tens", 1, 98, {6, 6, 3}, {12, 3, 30, 0, 3, 96}},
      {"foreign duke, 3T", 90, 99, {1, 1, 1, 6}, {3, 4, 60, 0, 5, 216}},
      {"local prince, no men at arms", 1, 100, {1, 1, 1, 1, 1, 1}, {4, 7, 20, 0, 6, 148}},
      {"foreign prince, smallest", 76, 100, {1, 1, 1, 1, 1, 1, 1}, {4, 7, 20, 1, 6, 152}},
      {"foreign prince, largest", 100, 100, {4, 4, 4, 4, 6, 6, 20}, {16, 7, 120, 20, 6, 676}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> faces = {c.origin, c.rank};
    faces.insert(faces.end(), c.dice.begin(), c.dice.end());
    faces.push_back(100);
    const Written w = RunGenerator(Aristocrat, faces);
    ASSERT_EQ(w.lines.size(), 11u);
    const std::vector<std::string> retinue(w.lines.begin() + 3, w.lines.begin() + 9);
    EXPECT_EQ(retinue, Retinue(c.counts));
  }
}

// The draw trace names every retinue die by the line it counts, in the order drawn.
TEST(Aristocrat, RetinueDiceNamedByTheirLine) {
  ScriptedDice script({100, 100, 4, 4, 4, 4, 6, 6, 20, 91, 14});  // the largest foreign prince
  RecordingDice dice(script);
  // The desk has to draw from the recorder and not from the script directly, or the names and
  // sides of the dice would go unrecorded. This is why the generator is called by hand here
  // instead of through RunGenerator.
  Desk desk(dice);
  Aristocrat(desk);
  EXPECT_EQ(script.Left(), 0u);
  std::vector<std::string> what;
  std::vector<int> sides;
  for (const DrawRecord& draw : dice.Draws()) {
    what.emplace_back(draw.what);
    sides.push_back(draw.sides);
  }
  // Squires, mercenaries and retainers have no entry: a foreign prince has a fixed 7 and 6 of the
  // first two, and his retainers are computed from the other counts.
  EXPECT_EQ(what, (std::vector<std::string>{"aristocrat's origin", "aristocrat's rank",
                                            "personal guard", "personal guard", "personal guard",
                                            "personal guard", "knights", "knights", "men at arms",
                                            "aristocrat's situation", "escaped captive's trap"}));
  // The sides need their own check, since a scripted 4 would fit a d6 or a d20 as well as a d4.
  EXPECT_EQ(sides, (std::vector<int>{100, 100, 4, 4, 4, 4, 6, 6, 20, 100, 100}));
  // The two knight dice count tens, (6 + 6) * 10 = 120, and the retainers are four times the rest:
  // 4 * (16 + 7 + 120 + 20 + 6) = 676.
  EXPECT_EQ(desk.lines[8], "         retainer: 676");
}

TEST(Aristocrat, SituationsAndTheirFollowOns) {
  struct Case {
    std::vector<int> situation;  // the situation d100 and its follow-on faces
    std::string start, end;
    // This is the situation d100 itself, except for situations 91 to 95: their follow-on is a
    // second d100 that overwrites it, so {91, 14} leaves 14.
    int roll;  // EncounterRoll after the call
  };
  // Neighbouring faces pin the follow-on bands: in a proclamation 5 offers the daughter's hand and
  // 6 wealth, 15 glory and 16 a position of power. The lost son and the captive end in two spaces
  // when no trap sentence is added, as with {90, 3}; {86, 2} adds the trap.
  const Case cases[] = {
      {{20}, "A grand pageant", "passes the characters.", 20},
      {{21}, "The aristocrat is on a quest", ".", 21},
      {{36, 5}, "The aristocrat proclaims", "  The reward on offer is his daughter's hand.", 36},
      {{45, 6}, "The aristocrat proclaims", "The reward on offer is wealth.", 45},
      {{40, 15}, "The aristocrat proclaims", " is glory.", 40},
      {{40, 16}, "The aristocrat proclaims", " is a position of power.", 40},
      {{56, 8}, "The aristocrat is gathering information about ", "about specific goods.", 56},
      {{60, 9}, "The aristocrat is gathering", " specific people.", 60},
      {{60, 17}, "The aristocrat is gathering", " specific places.", 60},
      {{71, 10}, "The characters see the aristocrat taking his ease", ".", 71},
      {{75, 14}, "The characters see the aristocrat arranging a kidnapping.", "", 75},
      {{75, 20}, "The characters see the aristocrat about to be murdered.", "", 75},
      {{76, 5}, "The aristocrat is a deposed noble", ".  They are drowning their sorrows.", 76},
      {{80, 20},
       "The aristocrat is a deposed noble",
       "  They are brawling with soldiers, town "
       "guards or the like.",
       80},
      {{86, 2}, "A noble's lost son", ".  It is really a trap set by thieves.", 86},
      {{90, 3}, "A noble's lost son", "find his father.  ", 90},
      {{91, 14}, "A noble who was held captive", "help.  It is really a trap set by thieves.", 14},
      {{95, 15}, "A noble who was held captive", "for help.  ", 15},
      {{96}, "The aristocrat is a noble on a secret errand", ".", 96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation[0]);
    std::vector<int> faces = {1, 26};  // local gentleman: no retinue dice
    faces.insert(faces.end(), c.situation.begin(), c.situation.end());
    const Written w = RunGenerator(Aristocrat, faces);
    const std::string& text = w.state.EncounterText;
    ASSERT_EQ(w.lines.size(), 11u);
    EXPECT_EQ(w.lines[10], text);
    EXPECT_TRUE(StartsWith(text, c.start)) << text;
    EXPECT_TRUE(EndsWith(text, c.end)) << text;
    EXPECT_FALSE(Contains(text, "STALE"));
    EXPECT_EQ(w.state.EncounterRoll, c.roll);
  }
}

// ---------------------------------------------------------------------------------------
// Government worker. Faces: activity d20, escort d10, guard d8, then the follow-on.

TEST(Government, OpeningByEscortAndGuardDice) {
  // The guard die is drawn even when the escort die makes the worker a lone one, and its 8 then
  // has no effect. From escort 6 on it is the number of guards, with 1 written as "one guard".
  struct Case {
    int escort, guards;
    std::string opening;
  };
  const Case cases[] = {
      {1, 8, "Lone government worker "},
      {5, 8, "Lone government worker "},
      {6, 1, "Government worker accompanied by one guard "},
      {10, 1, "Government worker accompanied by one guard "},
      {6, 2, "Government worker accompanied by 2 guards "},
      {6, 8, "Government worker accompanied by 8 guards "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.opening);
    // Activity 14 has no follow-on, so three faces complete the path.
    const Written w = RunGenerator(Government, {14, c.escort, c.guards});
    ExpectThreeLines(w.lines, "42 Government Worker");
    EXPECT_EQ(w.state.EncounterText, c.opening + "is tailing an enemy agent.");
    // The 42 is what the run started with, and it also heads the lines. The aristocrat differs
    // here, as its situation roll is stored in EncounterRoll.
    EXPECT_EQ(w.state.EncounterRoll, 42) << "EncounterRoll is left alone";
  }
}

TEST(Government, ActivitiesAndTheirFollowOns) {
  struct Case {
    // The guard face must be listed for a lone worker too, since the die is drawn either way. A
    // fourth face stands only where the activity has a follow-on.
    std::vector<int> faces;  // activity, escort, guards, follow-on
    std::string start, end;  // how the paragraph begins and ends
  };
  // The trailing space lets the activity's words follow directly. Activity 18 puts a full stop
  // there instead, so its openings are written out in full below.
  const std::string lone = "Lone government worker ";
  const std::string announces = lone + "is reading out a proclamation that announces ";
  const std::string pestered = lone + "is being pestered by street urchins who are ";
  // {18, 9, 4, 16} reads as activity 18, escort 9 for an accompanied worker, 4 guards, and
  // follow-on 16 for the figure and the papers. The official occasion closes on its parenthesis
  // with no full stop after it, a form the sweep's check also has to accept.
  const Case cases[] = {
      {{1, 1, 1}, lone + "bumps into", " the character by accident."},
      {{4, 7, 3}, "Government worker accompanied by 3 guards bumps into", " by accident."},
      {{5, 1, 1, 1}, announces + "a reward", " for catching a criminal."},
      {{10, 1, 1, 6}, announces + "a new law/tax.", "law/tax."},
      {{7, 1, 1, 12}, announces + "a public execution.", "execution."},
      {{7, 1, 1, 13}, announces + "that the government is hiring", " for an expedition."},
      {{7, 1, 1, 19}, announces + "that the government is recruiting", " soldiers."},
      {{7, 1, 1, 20}, announces + "an official occasion (", "state funeral)"},
      {{11, 1, 1}, lone + "is tailing", " an enemy agent."},
      {{15, 1, 1}, lone + "is murdered", " before the character's eyes."},
      {{16, 1, 1}, lone + "is murdered", " before the character's eyes."},
      {{17, 1, 1, 4}, pestered + "begging", " for alms."},
      {{17, 1, 1, 5}, pestered + "only a diversion", " steal the official's purse."},
      {{18, 5, 8, 6},
       "Lone government worker.  Characters see the official's papers",
       " blowing about in the wind."},
      {{18, 9, 1, 7},
       "Government worker accompanied by one guard.  Characters see the official's",
       " papers being stolen."},
      {{18, 9, 4, 16},
       "Government worker accompanied by 4 guards.  Characters see a figure",
       " papers.  The official asks the characters to help get them back."},
      {{19, 1, 1}, lone + "asks the characters", " to help track down a spy or thief."},
      {{20, 1, 1, 3}, lone + "mistakenly believes he recognizes", " one of the characters."},
      {{20, 1, 1, 4}, lone + "recognizes", " one of the characters."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    const Written w = RunGenerator(Government, c.faces);
    const std::string& text = w.state.EncounterText;
    ASSERT_EQ(w.lines.size(), 3u);
    EXPECT_EQ(w.lines[2], text);
    EXPECT_TRUE(StartsWith(text, c.start)) << text;
    EXPECT_TRUE(EndsWith(text, c.end)) << text;
  }
}

// ---------------------------------------------------------------------------------------
// Magician. Faces: kind d20, points d20, sex d12, escort d6, the pet d20 of a lesser
// magician with pets, the lesser magician's activity d20, then the follow-ons.

// One scripted path and the paragraph it must give: its beginning and its end.
struct Path {
  std::vector<int> faces;
  // Each part is tested on its own, so the two may overlap or leave words between them. Where
  // start already holds the whole sentence, end is just its full stop.
  std::string start, end;
};

// All paths of one call share one heading. It begins with 42 because no starting state is passed
// to RunGenerator, and each path gets a fresh run.
void ExpectPaths(void (*generator)(Desk&), const std::string& heading,
                 const std::vector<Path>& paths) {
  for (const Path& p : paths) {
    SCOPED_TRACE(p.start + " ... " + p.end);
    const Written w = RunGenerator(generator, p.faces);
    const std::string& text = w.state.EncounterText;
    ExpectThreeLines(w.lines, heading);
    // Whatever ExpectThreeLines reports, control comes back here, so the size is asserted again
    // before lines[2] is read. A failure leaves the whole function and skips the remaining paths.
    ASSERT_EQ(w.lines.size(), 3u);
    EXPECT_EQ(w.lines[2], text);
    EXPECT_TRUE(StartsWith(text, p.start)) << text;
    EXPECT_TRUE(EndsWith(text, p.end)) << text;
    EXPECT_EQ(w.state.EncounterRoll, 42) << "EncounterRoll is left alone";
  }
}

// A kind die up to 12 gives a powerful magician, whose points die does double duty: it shows as 3
// * die + 32 and also picks the activity. In {7, 10, 6, 1} the 10 gives 62 points and the
// recruiting. The guards are the escort die less one, so 6 brings 5 and 1 brings none. Points die
// 20 needs a fifth face, the recognition.
TEST(Magician, PowerfulOpeningAndTheActivityOfItsPoints) {
  ExpectPaths(
      Magician, "42 Magician",
      {
          {{1, 1, 4, 1}, "35 point female magician bumps into", " by accident."},
          {{12, 4, 5, 2}, "44 point magician with one guard bumps into", "accident."},
          {{7, 5, 12, 3}, "47 point magician with 2 guards wants to hire an assassin", " a rival."},
          {{7, 6, 1, 6}, "50 point female magician with 5 guards wants", " a rival."},
          {{7, 7, 1, 4},
           "53 point female magician with 3 guards wants to hire warriors",
           "magic item."},
          {{7, 10, 6, 1}, "62 point magician is recruiting", " expedition."},
          {{7, 11, 6, 1}, "65 point magician is baiting", " taverns."},
          {{7, 15, 6, 1}, "77 point magician is at odds", " town guard."},
          {{7, 17, 6, 1}, "83 point magician is caught", " spell."},
          {{7, 18, 6, 1}, "86 point magician needs help.  A magic item", " stolen."},
          {{7, 20, 6, 1, 15},
           "92 point magician mistakes a character for a friend",
           " or the like."},
          {{7, 20, 6, 1, 16}, "92 point magician rightly takes a character for", " or the like."},
      });
}

// A points die of 19 shows as 3 * 19 + 32 = 89. The fifth face sends the magician away at 6 and
// brings him in at 7. An arrival draws two more dice, a sum in thousands and then what is carried:
// 20 and 5 give $20,000 in sacks, while 20 and 4 leave him empty handed.
TEST(Magician, Teleports) {
  // This opening fits an arrival without guards. With one guard he lands "next to guard" and with
  // more "among guards", so those rows spell out their own beginning.
  const std::string in = "89 point magician teleports in appearing ";
  ExpectPaths(
      Magician, "42 Magician",
      {
          {{1, 19, 9, 1, 1}, "89 point magician teleports away, vanishing before", " eyes."},
          {{1, 19, 9, 2, 6},
           "89 point magician with one guard teleports away, leaving the guard",
           " behind."},
          {{1, 19, 9, 3, 6},
           "89 point magician with 2 guards teleports away, leaving the guards",
           " behind."},
          {{1, 19, 9, 1, 7, 20, 4}, in + "next to character empty handed.", "handed."},
          {{1, 19, 9, 1, 7, 20, 5}, in + "next to character with $20,000 in sacks.", "sacks."},
          {{1, 19, 9, 2, 20, 1, 9},
           "89 point magician with one guard teleports in appearing "
           "next to guard with $1,000 in sacks.",
           "sacks."},
          {{1, 19, 9, 6, 20, 7, 10},
           "89 point magician with 5 guards teleports in appearing "
           "among guards bringing",
           " magic item."},
          {{1, 19, 9, 1, 7, 3, 16}, in + "next to character bringing", " magic item."},
          {{1, 19, 9, 1, 7, 3, 17}, in + "next to character holding another person", " arms."},
          {{1, 19, 9, 1, 7, 3, 20}, in + "next to character holding another person", " arms."},
      });
  // The sum is drawn but not shown outside its row.
  const Written w = RunGenerator(Magician, {1, 19, 9, 1, 7, 20, 4});
  EXPECT_FALSE(Contains(w.state.EncounterText, "20,000")) << w.state.EncounterText;
}

// A lesser magician shows die + 32 points: 1 gives 33 and 20 gives 52. The pet die is drawn from
// escort 3 upward, so in {13, 1, 4, 1, 1} the fifth face is the activity, while in {13, 1, 1, 3,
// 2, 1} it is the pet and the activity comes sixth. Escort 3 means a single pet; above that the
// number is escort - 1, so 6 gives 5.
TEST(Magician, LesserOpeningWithPets) {
  const std::string female = "33 point Female magician ";
  // The pet faces stand at their band edges: 2 is an insect, 3 and 4 a reptile, 5 and 14 a small
  // mammal, 15 and 20 birds. The wording changes between one pet and several, so both forms are
  // listed.
  ExpectPaths(Magician, "42 Magician",
              {
                  {{13, 1, 4, 1, 1}, "33 point Female magician bumps into", " accident."},
                  {{20, 20, 5, 2, 1}, "52 point magician bumps into", " accident."},
                  {{13, 1, 1, 3, 2, 1}, female + "with an insect/crawlie pet bumps", "."},
                  {{13, 1, 1, 3, 3, 1}, female + "with a reptile pet bumps", "."},
                  {{13, 1, 1, 3, 5, 1}, female + "with small mammal pet bumps", "."},
                  {{13, 1, 1, 3, 14, 1}, female + "with small mammal pet bumps", "."},
                  {{13, 1, 1, 3, 15, 1}, female + "with pet birds bumps", "."},
                  {{13, 1, 1, 4, 1, 1}, female + "with 3 insect/crawlie pets bumps", "."},
                  {{13, 1, 1, 5, 4, 1}, female + "with 4 reptile pets bumps", "."},
                  {{13, 1, 1, 6, 20, 1}, female + "with 5 pets birds bumps", "."},
              });
}

// Points die 8 gives 8 + 32 = 40. Unlike the powerful magician's, it does not pick the activity; a
// separate d20 does. Escort 1 keeps the pet die out of these lists, so the activity is the fifth
// face and a follow-on the sixth. Sex die 4 also turns the pronoun in the begging text to "she".
TEST(Magician, LesserActivities) {
  const std::string he = "40 point magician ";
  ExpectPaths(
      Magician, "42 Magician",
      {
          {{20, 8, 12, 1, 4}, he + "bumps into a character", " accident."},
          {{20, 8, 12, 1, 5, 2},
           he + "is begging, and if the character gives nothing, he will lay a real curse",
           " on the character."},
          {{20, 8, 4, 1, 6, 3},
           "40 point Female magician is begging, and if the character gives nothing, she will "
           "only pretend to curse the character.",
           "."},
          {{20, 8, 12, 1, 7}, he + "is plagued by street urchins.", "."},
          {{20, 8, 12, 1, 8}, he + "offers the characters", "."},
          {{20, 8, 12, 1, 11}, he + "offers the characters", "."},
          {{20, 8, 12, 1, 12, 10},
           he + "insults the characters to start a quarrel purely",
           " of arguing."},
          {{20, 8, 12, 1, 13, 11},
           he + "insults the characters to start a quarrel out of anger",
           " world."},
          {{20, 8, 12, 1, 13, 18},
           he + "insults the characters to start a quarrel because",
           " hates."},
          {{20, 8, 12, 1, 14}, he + "is forming an expedition", " sign on."},
          {{20, 8, 12, 1, 16}, he + "is being chased by the town guard.", "."},
          {{20, 8, 12, 1, 19}, he + "collides with a character", " pursuers."},
          {{20, 8, 12, 1, 20, 6}, he + "mistakes one of the characters", "."},
          {{20, 8, 12, 1, 20, 7}, he + "recognizes one of the characters.", "."},
      });
}

// ---------------------------------------------------------------------------------------
// Priest. Faces: situation d20, the row's group die, then its follow-on.

TEST(Priest, OneOrAGroupByTheGroupDie) {
  // A group die of 1 gives "A priest" and singular verbs; above that it is the number shown, with
  // plurals. {17, 2, 9, 1} reads as situation 17, 2 priests, 9 for coins, and one more die for
  // thousands, so $1,000. The relic at 8 and the magic item at 15 draw no such die. Preaching
  // changes its subject between 4 and 5, 10 and 11, 18 and 19, and 19 and 20.
  ExpectPaths(
      Priest, "42 Preist",
      {
          {{1, 1}, "A priest bumps into a character by accident.", "."},
          {{4, 2}, "2 priests bump into a character by accident.", "."},
          {{1, 4}, "4 priests bump into", " accident."},
          {{7, 1}, "A priest wants to engage the characters", " expedition."},
          {{11, 10}, "10 priests want to engage the character for an expedition.", "."},
          {{12, 1}, "Characters witness a priest performing a religious rite.", "."},
          {{14, 20}, "Characters witness 20 priests performing a religious rite.", "."},
          {{5, 1, 4}, "Characters see a priest preaching on damnation.", "."},
          {{6, 2, 5}, "Characters see 2 priests preaching about salvation.", "."},
          {{5, 4, 10}, "Characters see 4 priests preaching about salvation.", "."},
          {{5, 1, 11}, "Characters see a priest preaching on conversion", " faith."},
          {{5, 1, 18}, "Characters see a priest preaching on conversion", " faith."},
          {{5, 1, 19}, "Characters see a priest preaching on a secret message", " nonsense."},
          {{5, 1, 20}, "Characters see a priest preaching on total nonsense.", "."},
          {{15, 1, 8}, "Characters see a priest escorting a holy relic.", "."},
          {{17, 2, 9, 1}, "Characters see 2 priests escorting $1,000 coins.", "."},
          {{16, 20, 14, 20}, "Characters see 20 priests escorting $20,000 coins.", "."},
          {{15, 1, 15}, "Characters see a priest escorting a magic item.", "."},
          {{15, 1, 16}, "Characters see a priest escorting a magic item.", "."},
          {{15, 1, 17}, "Characters see a priest escorting an important or high priest.", "."},
      });
}

TEST(Priest, FightDisguiseAndRecognition) {
  // In situation 18 the third face is the number of opponents, with 1 written as "another priest".
  // Situation 20 has no group die: its second face is already the recognition, mistaken at 8 and
  // right at 9.
  ExpectPaths(
      Priest, "42 Preist",
      {
          {{18, 1, 1}, "A priest is fighting another priest.", "."},
          {{18, 1, 2}, "A priest is fighting with 2 other priests.", "."},
          {{18, 1, 4}, "A priest is fighting with 4 other priests.", "."},
          {{18, 2, 1}, "Characters come across 2 priests fighting another priest.", "."},
          {{18, 20, 12}, "Characters come across 20 priests fighting with 12 other priests.", "."},
          {{19, 1, 5}, "A nobleman is disguised as a priest.", "."},
          {{19, 1, 6}, "A thief is disguised as a priest.", "."},
          {{19, 1, 13}, "An assassin is disguised as a priest.", "."},
          // The type die is the count; the group die only says there are several.
          {{19, 2, 1}, "1 nobleman is disguised as a priest.", "."},  // one agrees in number
          {{19, 4, 5}, "5 noblemen are disguised as priests.", "."},
          {{19, 2, 12}, "12 thieves are disguised as priests.", "."},
          {{19, 3, 20}, "20 assassins are disguised as priests.", "."},
          {{20, 8}, "A priest mistakenly believes he recognizes one of the characters.", "."},
          {{20, 9}, "A priest recognizes one of the characters.", "."},
      });
}

// ---------------------------------------------------------------------------------------
// Pilgrim. Faces: group d20, activity d20, then the mugger d10 or the recognition d20.

TEST(Pilgrim, OneOrABandAndEveryActivity) {
  const std::string recognized = "recognized the character as a friend, an enemy or the like.";
  // The first face is the size of the band, and verbs and pronouns follow it: "him" for one,
  // "them" for 9. Only activities 15, 16 and 20 take a third face. {4, 16, 2} is 4 pilgrims, a
  // mugging, and 2 muggers; {1, 20, 10} is one pilgrim whose recognition is mistaken, where 11
  // would be correct.
  ExpectPaths(
      Pilgrim, "42 Pilgrim",
      {
          {{1, 1}, "One pilgrim bumps into the character by accident.", "."},
          {{2, 4}, "2 pilgrims pass by, and one of them bumps into the character", " accident."},
          {{20, 5}, "20 pilgrims are hiring guards for a holy quest.", "."},
          {{1, 11}, "One pilgrim is hiring guards for a holy quest.", "."},
          {{1, 12}, "One pilgrim is being harassed and jeered at by street urchins.", "."},
          {{3, 14}, "3 pilgrims are being harassed and jeered at by street urchins.", "."},
          {{1, 15, 1}, "One pilgrim is being mugged by a lone mugger or thug.", "."},
          {{4, 16, 2}, "4 pilgrims are being mugged by 2 muggers/thugs.", "."},
          {{4, 16, 10}, "4 pilgrims are being mugged by 10 muggers/thugs.", "."},
          {{1, 17}, "One pilgrim is looking for fellow pilgrims to travel with him.", "."},
          {{9, 17}, "9 pilgrims are looking for fellow pilgrims to travel with them.", "."},
          {{1, 18}, "One pilgrim is lost.  He asks the characters the way.", "."},
          {{9, 19}, "9 pilgrims are lost.  They ask the characters the way.", "."},
          {{1, 20, 10}, "One pilgrim mistakenly " + recognized, "."},
          {{7, 20, 11}, "7 pilgrims correctly " + recognized, "."},
      });
}

// ---------------------------------------------------------------------------------------
// The sweep's rows.

std::vector<sweep::Row> Rows() {
  // The rank line keeps its word's space from the knight on; the retinue counts each
  // stand under their label, in plain decimal; the situation's d100 stays in
  // EncounterRoll unless a situation rolls again; a few situations keep the space their
  // fragment ends with.
  const auto aristocrat = [](const sweep::Swept& s) {
    // The subscript takes an axis name from the row below and gives the face that die was set to.
    const int situation = s["situation"];
    const std::vector<std::string>& lines = s.lines;
    // Comparing the two truths tests both directions: a trailing space from rank 51 on, and none
    // up to 50.
    EXPECT_EQ(lines[2].back() == ' ', s["rank"] > 50) << lines[2];
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
      const std::string& line = lines[3 + i];
      // Without its label the rest of the line cannot be read as a count. The ASSERT leaves this
      // check function only.
      ASSERT_TRUE(StartsWith(line, kLabels[i])) << line;
      const std::string count = line.substr(kLabels[i].size());
      ASSERT_FALSE(count.empty());
      for (const char digit : count) EXPECT_TRUE(std::isdigit(digit)) << line;
      // A single "0" is allowed, while a padded number such as "05" is not.
      EXPECT_TRUE(count == "0" || count[0] != '0') << line;
    }
    const std::string& text = s.text;
    // Situations 86 to 95 are the lost son and the captive, whose text ends in two spaces when no
    // trap sentence follows. Both spaces come off before the completeness check; for other
    // situations a trailing space is passed on to it as it stands.
    if (situation >= 86 && situation <= 95 && EndsWith(text, "  ")) {
      ExpectCompleteDescription(text.substr(0, text.size() - 2));
    } else {
      ExpectCompleteDescription(text);
    }
    // Situations 91 to 95 are left out because their second d100 overwrites the situation in
    // EncounterRoll.
    if (situation < 91 || situation > 95) {
      EXPECT_EQ(s.state.EncounterRoll, situation);
    }
  };
  // The opening the escort die chooses; a proclamation may close on its parenthesis.
  const auto government = [](const sweep::Swept& s) {
    const int activity = s["activity"];
    const std::string& text = s.text;
    // The second opening stops before the number of guards, so it covers both "one guard" and "8
    // guards".
    EXPECT_TRUE(StartsWith(
        text, s["escort"] <= 5 ? "Lone government worker" : "Government worker accompanied by "))
        << text;
    // Activities 5 to 10 are the proclamations, one of which closes on a parenthesis. A full stop
    // is added to a copy of the text, so that the common completeness check can be applied to it.
    if (activity >= 5 && activity <= 10 && EndsWith(text, ")")) {
      ExpectCompleteDescription(text + ".");
    } else {
      ExpectCompleteDescription(text);
    }
  };
  // The points, the sex word and the counts of guards and pets keep to their forms.
  const auto magician = [](const sweep::Swept& s) {
    // The spaces at both ends make the plural match as a whole phrase; "reptile pet " for a single
    // pet does not contain " reptile pets ".
    static const std::vector<std::string> pets = {" insect/crawlie pets ", " reptile pets ",
                                                  " small mammal pets ", " pets birds "};
    const int points = s["points"];
    const int escort = s["escort"];
    const std::string& text = s.text;
    const bool powerful = s["kind"] <= 12;
    // The same die gives different points by kind: 20 shows as 92 for a powerful magician and 52
    // for a lesser one.
    const int shown = powerful ? 3 * points + 32 : points + 32;
    std::string opening = std::to_string(shown) + " point ";
    // The sex axis holds just 4 and 5, the two sides of the boundary, so comparing with 4 is
    // enough. Lower faces are female too, as 1 is in the path tests, so adding one to the axis
    // means changing this condition. The capital letter belongs to the lesser magician.
    if (s["sex"] == 4) opening += powerful ? "female " : "Female ";
    EXPECT_TRUE(StartsWith(text, opening + "magician ")) << text;
    EXPECT_FALSE(Contains(text, powerful ? "Female" : "female")) << text;
    if (powerful) {
      // One guard is written as a word and more as digits, hence two checks. Escort 1 adds no
      // guards and has no check of its own here.
      if (escort == 2) {
        EXPECT_TRUE(Contains(text, "magician with one guard ")) << text;
      }
      if (escort >= 3) {
        EXPECT_TRUE(Contains(text, "magician with " + std::to_string(escort - 1) + " guards "))
            << text;
      }
      // Points dice 1 to 4 are the accidental collision, whatever the escort.
      if (points <= 4) {
        EXPECT_TRUE(Contains(text, " bumps into a character")) << text;
      }
      if (points == 20) {
        EXPECT_TRUE(Contains(text, " a character for a friend")) << text;
      }
    } else if (escort >= 4) {
      // The pet's kind comes from a die that is not read here, so any of the four phrases will do
      // as long as the number is escort - 1: escort 4 needs "with 3 ". Escort 3 is a single pet,
      // written without a number, and is not tested.
      bool counted = false;
      for (const std::string& pet : pets) {
        counted = counted || Contains(text, "with " + std::to_string(escort - 1) + pet);
      }
      EXPECT_TRUE(counted) << text;
    }
  };
  // Nowhere is a lone priest counted as "1 priest".
  const auto priest = [](const sweep::Swept& s) {
    // The leading space keeps "11 priests" from matching. At the very start of the text there is
    // no space to match, which is why the next line tests that place separately.
    EXPECT_FALSE(Contains(s.text, " 1 priest")) << s.text;
    EXPECT_FALSE(StartsWith(s.text, "1 priest")) << s.text;
  };
  // One pilgrim or a counted band, and never "1 mugger".
  const auto pilgrim = [](const sweep::Swept& s) {
    const int pilgrims = s["pilgrims"];
    EXPECT_TRUE(StartsWith(s.text, pilgrims == 1 ? std::string("One pilgrim ")
                                                 : std::to_string(pilgrims) + " pilgrims "))
        << s.text;
    EXPECT_FALSE(Contains(s.text, " 1 mugger")) << s.text;
  };
  // Used for rows where an axis can hold a face too high for the die that a path draws there. The
  // pilgrims' follow-on axis runs to 20, but their muggers are counted on a d10.
  constexpr auto kWrap = PrefixDice::Misfit::Wrap;
  // The axes stand in drawing order, and their names are the keys the check functions read, so
  // renaming one means changing its check as well. The magician's kind and sex are cut down to
  // band edges, 12 and 13, 4 and 5, to keep the number of combinations small. keepsRoll is set for
  // the four generators that leave EncounterRoll alone; the aristocrat goes without it because his
  // situation is stored there. The shapes have as many letters as the generator writes lines:
  // eleven for the aristocrat, three for the others.
  return {
      // Every origin and rank at their row bounds, with every situation.
      {.name = "Aristocrat",
       .write = Aristocrat,
       .headings = {"Aristocrat"},
       .shapes = {"HESTTTTTTES"},
       .axes = {{"origin", {1, 75, 76, 90, 91, 97, 98, 100}},
                {"rank", {1, 25, 26, 50, 51, 75, 76, 86, 87, 92, 93, 97, 98, 99, 100}},
                {"situation", sweep::Each(1, 100)}},
       .hundreds = true,
       .also = aristocrat},
      {.name = "Government",
       .write = Government,
       .headings = {"Government Worker"},
       .shapes = {"HET"},
       .axes = {{"activity", sweep::Each(1, 20)},
                {"escort", sweep::Each(1, 10)},
                {"guards", sweep::Each(1, 8)},
                {"follow-on", sweep::Each(1, 20)}},
       .misfit = kWrap,
       .keepsRoll = true,
       .also = government},
      {.name = "Magician",
       .write = Magician,
       .headings = {"Magician"},
       .shapes = {"HEP"},
       .axes = {{"kind", {1, 12, 13, 20}},
                {"points", sweep::Each(1, 20)},
                {"sex", {4, 5}},
                {"escort", sweep::Each(1, 6)},
                {"next", sweep::Each(1, 20)}},
       .keepsRoll = true,
       .also = magician},
      {.name = "Priest",
       .write = Priest,
       .headings = {"Preist"},
       .shapes = {"HEP"},
       .axes = {{"situation", sweep::Each(1, 20)},
                {"group", sweep::Each(1, 20)},
                {"follow-on", sweep::Each(1, 20)}},
       .misfit = kWrap,
       .keepsRoll = true,
       .also = priest},
      {.name = "Pilgrim",
       .write = Pilgrim,
       .headings = {"Pilgrim"},
       .shapes = {"HEP"},
       .axes = {{"pilgrims", sweep::Each(1, 20)},
                {"activity", sweep::Each(1, 20)},
                {"follow-on", sweep::Each(1, 20)}},
       .misfit = kWrap,
       .keepsRoll = true,
       .also = pilgrim},
  };
}

// ValuesIn makes each element of Rows() a test of its own. Googletest needs the names from RowName
// to be unique within the suite and made of letters, digits and underscores, so a new row must
// keep to that.
INSTANTIATE_TEST_SUITE_P(Rank, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

}  // namespace
}  // namespace quendrel::testing
