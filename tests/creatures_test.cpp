// The creature look-ups (beasts, peoples, the dead) and the kinds that tell them: the
// rows at their boundaries, the registers the look-ups leave behind, the joins around a
// spliced name, and the kinds' rows in the sweep over every kind (tests/sweep.h).
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "encounters/creatures/animals.h"
#include "encounters/creatures/non_humans.h"
#include "encounters/creatures/undead.h"
#include "encounters/generators.h"
#include "tests/support.h"
#include "tests/sweep.h"

namespace quendrel::testing {
namespace {

constexpr int kClick = 72;  // the click's d100, which every heading must show
// Faces start at 1, so no draw can store this value: a register that still holds it after a run
// was not written by the dice.
constexpr int kUntouched = -7;

using strings::StartsWith;
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The desk a kind starts from: the click's d100, a stale paragraph, and registers that
// only the dice should move.
const Before kStale{.EncounterRoll = kClick, .registers = kUntouched};

// What a look-up gave, and the roll state it left.
struct Looked {
  // An own copy of the look-up's result, so it can be compared after the desk of the run is gone.
  std::string entry;
  RollState state;
};

// Runs a look-up on exactly these faces, from a desk that holds the click's d100 and
// registers that only the dice should move; a look-up writes no line and leaves
// EncounterText alone.
template <typename LookUp>
Looked RunLookUp(LookUp lookUp, std::vector<int> faces) {
  // A fresh desk for each run, so nothing that one look-up stores can be mistaken for the work of
  // the next.
  ScriptedDesk scripted(std::move(faces));
  Desk& desk = scripted.desk;
  // The fields are set by hand because a look-up is run here without a click before it. Each gets
  // a value that the checks below, or the caller's, can tell from a face of the script.
  desk.EncounterRoll = kClick;
  desk.EncounterText = "untouched";
  desk.Roll1 = kUntouched;
  // Built with parentheses so that the result may be a string or a view: the constructor of
  // std::string that takes a view is explicit. Either way the characters are copied before the
  // desk goes out of scope.
  std::string entry(lookUp(desk));
  // Faces left over mean that the look-up drew fewer dice than the test expects, which the entry
  // alone would not show. For {105, 6} both the d124 and the d20 must have been drawn.
  EXPECT_TRUE(scripted.Done()) << "faces left over in the script";
  EXPECT_TRUE(desk.lines.empty()) << "a look-up writes no line";
  EXPECT_EQ(desk.EncounterText, "untouched");
  // The state is taken after the look-up has run, so it shows the registers as the caller of a
  // look-up would find them.
  return {std::move(entry), RollState::Of(desk)};
}

// The script is one d124 face, with a d20 face after it on 105 and 106 alone. A second face on any
// other row stays unused and fails the check for leftovers.
Looked RunAnimals(std::vector<int> faces) {
  return RunLookUp([](Desk& desk) { return Animals(desk); }, std::move(faces));
}

// --- Animals -------------------------------------------------------------------

TEST(Animals, RowsAtTheirBoundaries) {
  // The first face is the d124 and the second, where there is one, picks the hymenopteran. The
  // number of faces is itself read below, so a row must list exactly the dice it draws.
  struct Case {
    std::vector<int> faces;
    const char* entry;
  };
  // Neighbouring faces mark where a row ends: 10 is still the nag and 11 is already the riding
  // horse. The hymenopteran cases mix 105 and 106 to show that both faces lead to the same d20
  // table, in which 1 and 2 are basic, 3 is spyder, 15 and 16 are plunge, and 17 to 20 are worker.
  const Case cases[] = {
      {{1}, "nag (14 11 5, 20)"},
      {{10}, "nag (14 11 5, 20)"},
      {{11}, "riding horse (22 12 5, 24)"},
      {{12}, "riding horse (22 12 5, 24)"},
      {{35}, "mammoth (75 13 7, 16)"},
      {{36}, "mammoth (75 13 7, 16)"},
      {{53}, "diatryma (flightless bird 22 13 5, 22)"},
      {{59}, "wolf (10 14 6, 12)"},
      {{93}, "monkey (2 13 5, 14)"},
      {{100}, "stone beetle (30 10 2, 4)"},
      {{103}, "giant scorpion (24 12 1, 8)"},
      {{104}, "giant scorpion (24 12 1, 8)"},
      {{105, 1}, "basic hymenopteran (6 10 12, 8)"},
      {{105, 2}, "basic hymenopteran (6 10 12, 8)"},
      {{106, 3}, "spyder hymenopteran (8 10 7, 12)"},
      {{105, 6}, "low render hymenopteran (10 11 6, 10)"},
      {{105, 7}, "termagant hymenopteran (10 11 6, 12)"},
      {{106, 10}, "phlanxe hymenopteran (16 10 6, 12)"},
      {{105, 11}, "gantua hymenopteran (24 10 6, 10)"},
      {{105, 14}, "myrmidon hymenopteran (12 12 8, 10)"},
      {{106, 15}, "plunge hymenopteran (8 16 8, 6)"},
      {{106, 16}, "plunge hymenopteran (8 16 8, 6)"},
      {{105, 17}, "worker hymenopteran (20 8 8, 8)"},
      {{106, 20}, "worker hymenopteran (20 8 8, 8)"},
      {{107}, "giant constrictor snake (30 12 3, 6)"},
      {{113}, "7-hex dinosaur (70 13 5, 10)"},
      {{114}, "7-hex dinosaur (70 13 5, 10)"},
      {{115}, "1-hex goo"},
      {{116}, "1-hex goo"},
      {{117}, "2-hex goo"},
      {{123}, "7-hex goo"},
      {{124}, "7-hex goo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faces.front());
    const Looked looked = RunAnimals(c.faces);
    EXPECT_EQ(looked.entry, c.entry);
    EXPECT_EQ(looked.state.EncounterRoll, c.faces.front()) << "the d124 replaces the click's d100";
    // Two faces in the script mean that the d20 was drawn, so the length decides what Roll1 must
    // hold: 6 after {105, 6}, but still -7 after {35}.
    const bool hymenopteran = c.faces.size() == 2;
    EXPECT_EQ(looked.state.Roll1, hymenopteran ? c.faces.back() : kUntouched)
        << "Roll1 moves only on the hymenopteran rows";
  }
}

// Every entry of both tables: a name and, but for the goos, a statistic block of the
// stated form whose figures stay inside the stated ranges, which the table spans.
TEST(Animals, EveryEntryHasTheStatedForm) {
  // Group 1 is the name, group 3 the whole optional block, group 4 the optional remark about the
  // bird, and groups 5 to 8 the four figures. "wolf (10 14 6, 12)" gives 10, 14, 6 and 12 there. A
  // new pair of brackets in the pattern would shift these numbers, which the loop below relies on.
  const std::regex form(
      R"(([a-z0-9-]+( [a-z0-9-]+)*)( \((flightless bird )?(\d+) (\d+) (\d+), (\d+)\))?)");
  std::vector<std::string> entries;
  // Faces 105 and 106 need a second die and are run with all twenty of its faces. That makes 122
  // single entries and 40 hymenopterans, 162 in all, with many repeats because a row may cover
  // several faces.
  for (int face = 1; face <= 124; ++face) {
    if (face == 105 || face == 106) {
      for (int kind = 1; kind <= 20; ++kind) entries.push_back(RunAnimals({face, kind}).entry);
    } else {
      entries.push_back(RunAnimals({face}).entry);
    }
  }
  // The starting values lie outside the expected ranges, so the first block read replaces both the
  // lowest and the highest. If no figure were read, they would stay and the range checks would
  // fail.
  int lowest[4] = {1000, 1000, 1000, 1000};
  int highest[4] = {0, 0, 0, 0};
  std::size_t longest = 0;
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    std::smatch match;
    // The test stops here on a mismatch, because the groups read below hold no figures unless the
    // whole entry matched.
    ASSERT_TRUE(std::regex_match(entry, match, form));
    longest = std::max(longest, entry.size());
    const bool goo = entry.find("goo") != std::string::npos;
    EXPECT_EQ(match[3].matched, !goo) << "only the goos go without a block";
    if (goo) continue;
    for (int i = 0; i < 4; ++i) {
      // The figures begin at group 5, so i = 3 reads group 8, the number after the comma.
      const int figure = std::stoi(match[5 + i].str());
      lowest[i] = std::min(lowest[i], figure);
      highest[i] = std::max(highest[i], figure);
    }
  }
  // The diatryma reaches this length: 8 letters of name, 2 for the space and bracket, 16 for
  // "flightless bird " with its space, 11 for "22 13 5, 22" and 1 for the closing bracket make 38.
  EXPECT_EQ(longest, 38u);
  // Equality at both ends fails when a figure falls outside the range and also when no entry
  // reaches its end any more. Here the monkey gives the 2 and the mammoth the 75.
  EXPECT_EQ((std::vector<int>{lowest[0], highest[0]}), (std::vector<int>{2, 75}));
  EXPECT_EQ((std::vector<int>{lowest[1], highest[1]}), (std::vector<int>{8, 16}));
  EXPECT_EQ((std::vector<int>{lowest[2], highest[2]}), (std::vector<int>{1, 12}));
  EXPECT_EQ((std::vector<int>{lowest[3], highest[3]}), (std::vector<int>{4, 30}));
  // The entries must be sorted first, since std::unique drops a repeat only when it stands next to
  // its equal. Rows found again under the second hymenopteran face are far apart before the sort.
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  EXPECT_EQ(entries.size(), 57u + 9u) << "57 rows of their own and the nine hymenopterans";
}

// --- Animal --------------------------------------------------------------------
// Faces: situation (d20), beast (d124, and d20 on its hymenopteran rows), follow-on
// (d20), urchins (d11).

TEST(Animal, SituationsAndFollowOnsAtTheirBoundaries) {
  // The expected parts are fragments, so that a case pins the branch taken and not the full
  // wording. An empty list of parts checks nothing, and an ending left out is skipped by the loop
  // below.
  struct Case {
    const char* what;
    std::vector<int> faces;
    std::string startsWith;
    std::vector<std::string> has;
    std::string endsWith = {};
  };
  // Situations 17 and 18 draw no beast, so their second face is already the follow-on: {18, 8} is
  // bees and traffic. Situations 10 to 16, 19 and 20 have a beast and no follow-on. The urchins
  // number one more than their d11, so {1, 1, 15, 1} brings 2 and {1, 1, 19, 11} brings 12.
  const Case cases[] = {
      {"1 escaped, dodging", {1, 1, 10}, "Escaped nag (14 11 5, 20) ", {".  It dodges"}},
      {"3 escaped, trampling", {3, 11, 11}, "Escaped riding horse (22 12 5, 24) ", {"tramples"}},
      {"escape 14 tramples", {2, 1, 14}, "Escaped nag", {"tramples"}},
      {"escape 15 urchins, fewest",
       {1, 1, 15, 1},
       "Escaped nag",
       {"In hot pursuit come 2 urchins."}},
      {"escape 19 urchins, most", {1, 1, 19, 11}, "Escaped nag", {" come 12 urchins."}},
      {"escape 20 rabid", {1, 1, 20}, "Escaped nag", {"rabid.  The crowd flees"}},
      {"4 cornered, pinned", {4, 33, 10}, "Town guards ", {"elephant (60 12 7, 12) ", "pinned"}},
      {"5 cornered, herded", {5, 1, 11}, "Town guards ", {"herded into an alley"}},
      {"guard 15 herded", {5, 1, 15}, "Town guards ", {"herded into an alley"}},
      {"guard 16 bystanders", {4, 1, 16}, "Town guards ", {"bystanders", ".  Now they ask"}},
      {"guard 17 bystanders", {4, 1, 17}, "Town guards ", {"bystanders"}},
      {"guard 18 mauling", {4, 1, 18}, "Town guards ", {"maul a woman"}},
      {"6 stray, staring", {6, 1, 1}, "This nag (14 11 5, 20) ", {"Onlookers stare"}},
      {"stray 7 staring", {9, 1, 7}, "This nag ", {"Onlookers stare"}},
      {"stray 8 urchins", {9, 1, 8, 1}, "This nag ", {"a gang of 2 urchins, hoping"}},
      {"stray 16 urchins", {9, 1, 16, 11}, "This nag ", {"a gang of 12 urchins, hoping"}},
      {"stray 17 owner", {9, 1, 17}, "This nag ", {"Its owner"}},
      {"10 lone beast", {10, 11}, "This lone riding horse (22 12 5, 24) ", {"master"}, "master."},
      {"11 lone beast", {11, 1}, "This lone nag ", {}, "master."},
      {"12 dogs", {12, 1}, "A pack of stray dogs ", {"with this nag (14 11 5, 20) over"}, "food."},
      {"16 dogs", {16, 124}, "A pack of stray dogs ", {"with this 7-hex goo over"}, "food."},
      {"17 bees, traffic", {17, 1}, "Swarming bees are upsetting ", {"traffic"}},
      {"bee 8 traffic", {18, 8}, "Swarming bees are upsetting ", {"traffic"}},
      {"bee 9 shop wall", {18, 9}, "Swarming bees have settled ", {"shopkeeper"}},
      {"bee 15 shop wall", {17, 15}, "Swarming bees have settled ", {"shopkeeper"}},
      {"bee 16 spooking", {17, 16}, "Swarming bees are passing ", {"spook"}},
      {"bee 20 spooking", {17, 20}, "Swarming bees are passing ", {"spook"}},
      {"19 peddler", {19, 1}, "A travelling peddler ", {}, "this nag (14 11 5, 20) for sale."},
      {"20 peddler", {20, 116}, "A travelling peddler ", {}, "this 1-hex goo for sale."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Written written = RunGenerator(Animal, c.faces, kStale);
    // The beast's d124 replaces the click's roll in EncounterRoll during the run. The heading can
    // still show 72 only if that roll is read before the beast is looked up.
    ExpectThreeLines(written.lines, "72 Animal");
    const std::string& paragraph = written.lines.back();
    SCOPED_TRACE(paragraph);
    EXPECT_EQ(written.state.EncounterText, paragraph);
    EXPECT_TRUE(StartsWith(paragraph, c.startsWith));
    for (const std::string& part : c.has) EXPECT_TRUE(Has(paragraph, part)) << part;
    if (!c.endsWith.empty()) {
      // The shorter of the two lengths is taken because the sizes are unsigned: with a paragraph
      // of 3 characters and an ending of 7, the plain difference would wrap and substr would
      // throw. With the minimum the start is 0, and the comparison fails and shows the text.
      EXPECT_EQ(paragraph.substr(paragraph.size() - std::min(paragraph.size(), c.endsWith.size())),
                c.endsWith);
    }
  }
}

// These compare whole paragraphs, since the fragments checked above would still be found if a join
// lost its space or gained another.
TEST(Animal, ExactJoins) {
  // A goo has no block: "This " and the stray clause meet it directly.
  EXPECT_EQ(RunGenerator(Animal, {7, 119, 3}, kStale).lines.back(),
            "This 3-hex goo is roaming the street with no one minding it.  "
            "Onlookers stare at it, but nobody does anything.");
  // The bees stand without an entry and their clause continues the opening.
  EXPECT_EQ(RunGenerator(Animal, {17, 12}, kStale).lines.back(),
            "Swarming bees have settled on the wall of a shop, and the shopkeeper is in a panic.");
  // The lone beast closes with a full stop and nothing after it.
  EXPECT_EQ(RunGenerator(Animal, {10, 59}, kStale).lines.back(),
            "This lone wolf (10 14 6, 12) follows the character and takes him for its new "
            "master.");
}

// --- Non_humans ----------------------------------------------------------------

Looked RunNonHumans(int face, bool plural) {
  // The form is chosen by the flag, not by a die, so the script holds the d136 alone. The flag
  // travels in the lambda's capture because RunLookUp passes nothing but the desk.
  const Looked looked =
      RunLookUp([plural](Desk& desk) { return Non_humans(desk, plural); }, {face});
  // Checked inside the helper, so that both tests below cover it for each face and form they run.
  EXPECT_EQ(looked.state.Roll1, kUntouched);
  return looked;
}

TEST(Non_humans, RowsAtTheirBoundariesInBothForms) {
  struct Case {
    int face;
    const char* plural;
    const char* singular;
  };
  // Both forms are spelled out because one cannot be had from the other by changing the ending:
  // "merchant goblins" becomes "goblin merchant", with the words in another order. Faces 40 and 41
  // mark the step from these to the servants, and 57 and 58 the step between two rows of
  // halflings.
  const Case cases[] = {
      {1, "city orcs", "city orc"},
      {3, "city orcs", "city orc"},
      {4, "village orcs", "village orc"},
      {14, "forest city elves", "forest city elf"},
      {21, "underground city dwarves", "underground city dwarf"},
      {36, "merchant goblins", "goblin merchant"},
      {40, "merchant goblins", "goblin merchant"},
      {41, "servant hobgoblins", "hobgoblin servant"},
      {45, "servant hobgoblins", "hobgoblin servant"},
      {51, "peacefull halflings", "peacefull halfling"},
      {57, "adventuring halflings", "adventuring halfling"},
      {58, "city halflings", "city halfling"},
      {70, "city halflings", "city halfling"},
      {71, "hunter gatherer prootwaddles", "hunter gatherer prootwaddle"},
      {86, "peacefull farmer giants", "peacefull farmer giant"},
      {101, "wandering reptilemen", "wandering reptileman"},
      {111, "mermen", "merman"},
      {120, "mermen", "merman"},
      {123, "half-elves", "half-elf"},
      {126, "half-dwarves", "half-dwarf"},
      {127, "man halfling half-breeds", "man halfling half-breed"},
      {128, "orc elf half-breeds", "orc elf half-breed"},
      {129, "orc dwarf half-breeds", "orc dwarf half-breed"},
      {130, "orc halfling half-breeds", "orc halfling half-breed"},
      {131, "elf dwarf half-breeds", "elf dwarf half-breed"},
      {132, "elf halfling half-breeds", "elf halfling half-breed"},
      {133, "half-mermen", "half-merman"},
      {134, "half-giants", "half-giant"},
      {135, "orc giant half-breeds", "orc giant half-breed"},
      {136, "goblin hobgoblin half-breeds", "goblin hobgoblin half-breed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    // The same face is run twice on separate desks, so the roll found after the second run cannot
    // be left over from the first.
    const Looked many = RunNonHumans(c.face, true);
    const Looked one = RunNonHumans(c.face, false);
    EXPECT_EQ(many.entry, c.plural);
    EXPECT_EQ(one.entry, c.singular);
    EXPECT_EQ(many.state.EncounterRoll, c.face) << "the d136 replaces the click's d100";
    EXPECT_EQ(one.state.EncounterRoll, c.face);
  }
}

TEST(Non_humans, EveryFaceNamesARowInTwoDistinctForms) {
  std::vector<std::string> rows;
  for (int face = 1; face <= 136; ++face) {
    const std::string many = RunNonHumans(face, true).entry;
    const std::string one = RunNonHumans(face, false).entry;
    SCOPED_TRACE(many);
    EXPECT_NE(many, one);
    for (const std::string& name : {many, one}) {
      // The test stops on an empty name, since reading the first or last character of an empty
      // string is not allowed.
      ASSERT_FALSE(name.empty());
      EXPECT_NE(name.front(), ' ');
      EXPECT_NE(name.back(), ' ');
    }
    // Comparing with the last name is enough while the faces of a row lie side by side: 1 and 3
    // both give "city orcs", which is kept once. A row that came back after another one would be
    // counted twice and upset the total.
    if (rows.empty() || rows.back() != many) rows.push_back(many);
  }
  EXPECT_EQ(rows.size(), 42u) << "the rows as listed, 1 to 136 without a gap";
}

// --- Undead --------------------------------------------------------------------
// Faces: undead (d20), then for a band its count (d28) and its strength (d20).

TEST(Undead, LoneAndBandsAtTheirBoundaries) {
  struct Case {
    std::vector<int> faces;
    const char* text;
  };
  // A lone one of the dead comes from 1, 2, 19 or 20, has a fixed ST of 100 and draws nothing
  // more. From 3 to 18 it is a band, with its count one above the d28 and its strength seven above
  // the d20. So {10, 28, 20} is 28 + 1 = 29 skeletons of ST 20 + 7 = 27.
  const Case cases[] = {
      {{1}, "One skeleton of ST: 100"},     {{2}, "One skeleton of ST: 100"},
      {{3, 1, 1}, "2 skeletons of ST: 8"},  {{10, 28, 20}, "29 skeletons of ST: 27"},
      {{11, 11, 2}, "12 zombies of ST: 9"}, {{18, 5, 13}, "6 zombies of ST: 20"},
      {{19}, "One zombie of ST: 100"},      {{20}, "One zombie of ST: 100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The desk is set up here and not by RunLookUp because Undead returns no entry: it adds to a
    // string that the caller owns.
    ScriptedDesk scripted(c.faces);
    scripted.desk.EncounterRoll = kClick;
    scripted.desk.EncounterText = "untouched";
    std::string text = "so far: ";
    Undead(scripted.desk, text);
    EXPECT_EQ(text, std::string("so far: ") + c.text) << "appends to the text it is given";
    EXPECT_TRUE(scripted.Done());
    // The strength of a band is a d20 too, but it must not replace the first one: after {11, 11,
    // 2} the register holds 11, not 2.
    EXPECT_EQ(scripted.desk.Roll1, c.faces.front()) << "the d20 goes to Roll1";
    EXPECT_EQ(scripted.desk.EncounterRoll, kClick);
    EXPECT_EQ(scripted.desk.EncounterText, "untouched");
    EXPECT_TRUE(scripted.desk.lines.empty());
  }
}

// --- Non_human -----------------------------------------------------------------
// Faces: situation (d20); for a group its size, the people (d136), the activity (d20)
// and a recognition (d20) or a count of warriors (d9); a beast (d124, and d20 on its
// hymenopteran rows); the dead (d20, count, strength); or the attackers (d20).

TEST(Non_human, SituationsAndActivitiesAtTheirBoundaries) {
  struct Case {
    const char* what;
    std::vector<int> faces;
    std::string paragraph;
  };
  // A group of one changes more than the number: {1, 1, 36, 20, 12} is situation 1, size 1, the
  // goblin merchant at 36, errand 20 and recognition 12, told with "One", "is" and "he". With size
  // 3 the row reads "3 merchant goblins are". The warriors of the Magi are one more than their d9,
  // so 1 gives 2 and 9 gives 10. Situations 13 and 14 stop after the people and draw no activity.
  const Case cases[] = {
      {"1 one alone, errand 5", {1, 1, 30, 5}, "One gnome is searching for a missing companion."},
      {"3 six, errand 6", {3, 6, 30, 6}, "6 gnomes are bearing a message."},
      {"errand 15 recruits", {2, 2, 1, 15}, "2 city orcs are recruiting for an expedition."},
      {"errand 16 wisdom", {2, 2, 1, 16}, "2 city orcs are in search of wisdom."},
      {"errand 19 quest", {2, 2, 1, 19}, "2 city orcs are questing."},
      {"errand 20, recognition 12 wrong",
       {1, 1, 36, 20, 12},
       "One goblin merchant is certain he knows the character from somewhere, but he is "
       "mistaken."},
      {"errand 20, recognition 13 right",
       {1, 3, 36, 20, 13},
       "3 merchant goblins are certain they know the character, and they are right."},
      {"4 one alone, business 3",
       {4, 1, 41, 3},
       "One hobgoblin servant is searching for a missing companion."},
      {"9 four, business 4",
       {9, 4, 41, 4},
       "4 servant hobgoblins are hunting the thieves who took their treasure."},
      {"business 8 thieves, one",
       {5, 1, 57, 8},
       "One adventuring halfling is hunting the thieves who took his treasure."},
      {"business 14 provisions", {5, 2, 58, 14}, "2 city halflings are buying provisions."},
      {"business 18 armourers", {5, 2, 70, 18}, "2 city halflings are seeking work as armourers."},
      {"business 18 armourer",
       {5, 1, 71, 18},
       "One hunter gatherer prootwaddle is seeking work as an armourer."},
      {"business 19 drunk", {6, 3, 111, 19}, "3 mermen are drunk."},
      {"business 20, recognition 1",
       {6, 1, 111, 20, 1},
       "One merman is certain he knows the character from somewhere, but he is mistaken."},
      {"10 captives 12",
       {10, 10, 101, 12},
       "10 wandering reptilemen are shackled captives, shown off to the crowd in a triumph."},
      {"12 captive 13",
       {12, 1, 136, 13},
       "One goblin hobgoblin half-breed is being escorted under guard to headquarters for "
       "interrogation."},
      {"Magi, fewest warriors",
       {11, 2, 25, 16, 1},
       "2 mountain dwarves are in the service of a Magi, travelling with him, his apprentice "
       "and a band of 2 warriors."},
      {"Magi, most warriors",
       {11, 1, 25, 17, 9},
       "One mountain dwarf is in the service of a Magi, travelling with him, his apprentice "
       "and a band of 10 warriors."},
      {"plight 18 workgang",
       {11, 5, 90, 18},
       "5 outcast giants are part of the road-building workgang."},
      {"plight 19 fleeing",
       {11, 5, 90, 19},
       "5 outcast giants are fleeing captivity, making for the city gates."},
      {"plight 20 looting", {11, 5, 90, 20}, "5 outcast giants are looting a shop nearby."},
      {"13 one, only named", {13, 1, 54}, "One peacefull halfling."},
      {"14 ten, only named", {14, 10, 54}, "10 peacefull halflings."},
      {"16 Magi in beast form", {16, 59}, "Magi in wolf (10 14 6, 12) form."},
      {"16 Magi in goo form", {16, 115}, "Magi in 1-hex goo form."},
      {"17 band of the dead",
       {17, 11, 11, 2},
       "12 zombies of ST: 9 on the loose, rampaging through the city and cutting down all who "
       "stand in the way.  The wizard who commands them is far away."},
      {"19 one of the dead",
       {19, 1},
       "One skeleton of ST: 100 on the loose, rampaging through the city and cutting down all "
       "who stand in the way.  The wizard who commands them is far away."},
      {"18 zombie alone",
       {18, 20},
       "One zombie of ST: 100 on the loose, rampaging through the city and cutting down all "
       "who stand in the way.  The wizard who commands them is far away."},
      {"20 attack 5", {20, 5}, "The city is under attack by a dragon."},
      {"attack 6", {20, 6}, "The city is under attack by two dragons."},
      {"attack 11", {20, 11}, "The city is under attack by a demon."},
      {"attack 14", {20, 14}, "The city is under attack by a demon."},
      {"attack 15", {20, 15}, "The city is under attack by two demons."},
      {"attack 18", {20, 18}, "The city is under attack by three demons."},
      {"attack 20", {20, 20}, "The city is under attack by four demons."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Written written = RunGenerator(Non_human, c.faces, kStale);
    ExpectThreeLines(written.lines, "72 Non-human");
    EXPECT_EQ(written.lines.back(), c.paragraph);
    EXPECT_EQ(written.state.EncounterText, c.paragraph);
  }
}

// The shape-changer is the one paragraph that ends on the entry, without a full stop.
TEST(Non_human, WearRowIsTheEntryAlone) {
  const Written wolf = RunGenerator(Non_human, {15, 60}, kStale);
  ASSERT_EQ(wolf.lines.size(), 3u);
  // The full list of lines is compared, which pins the heading, the empty line and the entry
  // together, and shows that nothing follows the closing bracket.
  EXPECT_EQ(wolf.lines, (std::vector<std::string>{"72 Non-human", "", "Wear-wolf (10 14 6, 12)"}));
  EXPECT_EQ(RunGenerator(Non_human, {15, 121}, kStale).lines.back(), "Wear-4-hex goo");
  // Three faces are needed: 15 for the situation, 105 for the beast and 9 for the kind. The
  // look-up leaves its own rolls on the desk, so neither the click's 72 nor the situation's 15
  // remains there.
  const Written hive = RunGenerator(Non_human, {15, 105, 9}, kStale);
  EXPECT_EQ(hive.lines.back(), "Wear-phlanxe hymenopteran (16 10 6, 12)");
  EXPECT_EQ(hive.state.EncounterRoll, 105);
  EXPECT_EQ(hive.state.Roll1, 9) << "the hymenopteran d20 lands in Roll1";
}

// --- sweeps -------------------------------------------------------------------

// The size a Non_human group paragraph opens with ("One", or a number), the words after
// it, and how the sentence goes on.
const std::regex kGroup(R"((One|\d+) ([^.]*?)( is | are |\.$))");

// The largest group each situation's die allows.
constexpr int kLargest[] = {0, 6, 6, 6, 4, 4, 4, 4, 4, 4, 10, 10, 10, 10, 10};

// Needs a match of kGroup that succeeded: its first group is then "One" or digits, so the
// conversion cannot meet other text. "10 peacefull halflings." gives 10.
int GroupSize(const std::smatch& match) {
  return match[1] == "One" ? 1 : std::stoi(match[1].str());
}

std::vector<sweep::Row> Rows() {
  // The first sentence and its follow-on set off by two spaces, statistics for every
  // beast, the beast's roll in EncounterRoll, urchins from 2 to 12.
  const auto animal = [](const sweep::Swept& s) {
    const int situation = s["situation"];
    const std::string& paragraph = s.text;
    // Two spaces set the follow-on off; the rows without one are a single sentence.
    EXPECT_EQ(Has(paragraph, ".  "), situation <= 9);
    const bool bees = situation == 17 || situation == 18;
    // The bracket stands for the statistic block: it must be there for a beast with figures, and
    // must be absent for the bees and the goos.
    EXPECT_EQ(Has(paragraph, "("), !bees && !Has(paragraph, "goo"));
    if (bees) {
      // Bees need no beast look-up, so the click's roll is still in place. The qualified name is
      // the click used by the sweep, while plain kClick is the one for the tests above.
      EXPECT_EQ(s.state.EncounterRoll, sweep::kClick);
    } else {
      EXPECT_TRUE(s.state.EncounterRoll >= 1 && s.state.EncounterRoll <= 124);
    }
    // Static, so the pattern is compiled once and not again for each path of the sweep.
    static const std::regex urchins(R"((\d+) urchins)");
    std::smatch match;
    // Paths without urchins pass untested here. The limits follow from the d11 plus one.
    if (std::regex_search(paragraph, match, urchins)) {
      const int count = std::stoi(match[1].str());
      EXPECT_TRUE(count >= 2 && count <= 12) << count;
    }
  };
  // A group as large as its die allows and told in the form of its size; the
  // shape-changer ends on the entry alone.
  const auto nonHuman = [](const sweep::Swept& s) {
    const int situation = s["situation"];
    const std::string& paragraph = s.text;
    // This situation names no group and has no full stop, so it leaves before the checks that
    // expect them.
    if (situation == 15) {
      EXPECT_TRUE(StartsWith(paragraph, "Wear-"));
      EXPECT_NE(paragraph.back(), '.');
      return;
    }
    ExpectCompleteDescription(paragraph);
    if (situation <= 14) {
      std::smatch match;
      // On a mismatch this leaves the lambda, which must therefore return nothing. The size below
      // may be read only from a successful match.
      ASSERT_TRUE(std::regex_search(paragraph, match, kGroup));
      const int size = GroupSize(match);
      // The table of largest groups ends at situation 14, so this index is valid only inside the
      // surrounding condition.
      EXPECT_TRUE(size >= 1 && size <= kLargest[situation]) << size;
      const std::string open = match[1] == "One" ? " is " : " are ";
      // Up to situation 12 the verb must agree with the size: "One" needs " is " and any number
      // needs " are ". In 13 and 14 the people are only named, so the full stop follows at once.
      EXPECT_EQ(match[3].str(), situation <= 12 ? open : ".");
      EXPECT_TRUE(s.state.EncounterRoll >= 1 && s.state.EncounterRoll <= 136);
    }
  };
  // Over the seeds of a situation, the largest group is reached.
  const auto largestReached = [](const std::vector<sweep::Swept>& seeds) {
    // All the paths handed over share one situation, so the first can speak for them. The list
    // must not be empty.
    const int situation = seeds.front()["situation"];
    if (situation > 14) return;
    int biggest = 0;
    for (const sweep::Swept& s : seeds) {
      std::smatch match;
      // A paragraph that does not match is passed over here, as the check on the single path
      // already reports it.
      if (std::regex_search(s.text, match, kGroup)) biggest = std::max(biggest, GroupSize(match));
    }
    EXPECT_EQ(biggest, kLargest[situation]) << "the largest group is reached";
  };
  // The check in "also" looks at one path, while "together" gets the paths of a situation at once,
  // since a maximum can be judged only over many. With 80 seeds and a fair d10, the chance that no
  // group of ten turns up is 0.9 to the 80th power, roughly 1 in 4600. Far fewer seeds could make
  // that check fail with nothing wrong in the generator.
  return {
      {.name = "Animal",
       .write = Animal,
       .headings = {"Animal"},
       .shapes = {"HEP"},
       .axes = {{"situation", sweep::Each(1, 20)}},
       .seeds = 60,
       .also = animal},
      {.name = "Non_human",
       .write = Non_human,
       .headings = {"Non-human"},
       .shapes = {"HET"},
       .axes = {{"situation", sweep::Each(1, 20)}},
       .seeds = 80,
       .also = nonHuman,
       .together = largestReached},
  };
}

// The first name is a prefix that keeps these instances apart from others made of the same
// KindSweep suite, such as those for the deity.
INSTANTIATE_TEST_SUITE_P(Creatures, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

}  // namespace
}  // namespace quendrel::testing
