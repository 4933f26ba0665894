// The beast table and the Animal kind: the rows at their boundaries, the registers the
// look-up leaves behind, the joins around a spliced entry, and a sweep over every
// situation.
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "encounters/creatures/animals.h"
#include "encounters/kinds.h"
#include "tests/support.h"

namespace quendrel::testing {
namespace {

constexpr int kClick = 72;  // the click's d100, which every heading must show
constexpr int kUntouched = -7;

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// What a kind or a look-up left on the desk.
struct Left {
  std::vector<std::string> lines;
  std::string text;  // the look-up's result, or EncounterText after a kind
  int encounterRoll;
  int roll1;
};

// Runs a kind on exactly these faces, from a desk that holds the click's d100, a stale
// paragraph and a register that only the dice should move.
Left RunKind(void (*kind)(Desk&), std::vector<int> faces) {
  ScriptedDesk scripted(std::move(faces));
  Desk& desk = scripted.desk;
  desk.EncounterRoll = kClick;
  desk.EncounterText = "STALE paragraph.  ";
  desk.Roll1 = kUntouched;
  kind(desk);
  EXPECT_TRUE(scripted.Done()) << "faces left over in the script";
  return {desk.lines, desk.EncounterText, desk.EncounterRoll, desk.Roll1};
}

Left RunAnimals(std::vector<int> faces) {
  ScriptedDesk scripted(std::move(faces));
  Desk& desk = scripted.desk;
  desk.EncounterRoll = kClick;
  desk.EncounterText = "untouched";
  desk.Roll1 = kUntouched;
  std::string entry = Animals(desk);
  EXPECT_TRUE(scripted.Done()) << "faces left over in the script";
  EXPECT_TRUE(desk.lines.empty()) << "a look-up writes no line";
  EXPECT_EQ(desk.EncounterText, "untouched");
  return {desk.lines, std::move(entry), desk.EncounterRoll, desk.Roll1};
}

// --- Animals -------------------------------------------------------------------

TEST(Animals, RowsAtTheirBoundaries) {
  struct Case {
    std::vector<int> faces;
    const char* entry;
  };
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
    const Left left = RunAnimals(c.faces);
    EXPECT_EQ(left.text, c.entry);
    EXPECT_EQ(left.encounterRoll, c.faces.front()) << "the d124 replaces the click's d100";
    const bool hymenopteran = c.faces.size() == 2;
    EXPECT_EQ(left.roll1, hymenopteran ? c.faces.back() : kUntouched)
        << "Roll1 moves only on the hymenopteran rows";
  }
}

// Every entry of both tables: a name and, but for the goos, a statistic block of the
// stated form whose figures stay inside the stated ranges, which the table spans.
TEST(Animals, EveryEntryHasTheStatedForm) {
  const std::regex form(
      R"(([a-z0-9-]+( [a-z0-9-]+)*)( \((flightless bird )?(\d+) (\d+) (\d+), (\d+)\))?)");
  std::vector<std::string> entries;
  for (int face = 1; face <= 124; ++face) {
    if (face == 105 || face == 106) {
      for (int kind = 1; kind <= 20; ++kind) entries.push_back(RunAnimals({face, kind}).text);
    } else {
      entries.push_back(RunAnimals({face}).text);
    }
  }
  int lowest[4] = {1000, 1000, 1000, 1000};
  int highest[4] = {0, 0, 0, 0};
  std::size_t longest = 0;
  for (const std::string& entry : entries) {
    SCOPED_TRACE(entry);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(entry, match, form));
    longest = std::max(longest, entry.size());
    const bool goo = entry.find("goo") != std::string::npos;
    EXPECT_EQ(match[3].matched, !goo) << "only the goos go without a block";
    if (goo) continue;
    for (int i = 0; i < 4; ++i) {
      const int figure = std::stoi(match[5 + i].str());
      lowest[i] = std::min(lowest[i], figure);
      highest[i] = std::max(highest[i], figure);
    }
  }
  EXPECT_EQ(longest, 38u);
  EXPECT_EQ((std::vector<int>{lowest[0], highest[0]}), (std::vector<int>{2, 75}));
  EXPECT_EQ((std::vector<int>{lowest[1], highest[1]}), (std::vector<int>{8, 16}));
  EXPECT_EQ((std::vector<int>{lowest[2], highest[2]}), (std::vector<int>{1, 12}));
  EXPECT_EQ((std::vector<int>{lowest[3], highest[3]}), (std::vector<int>{4, 30}));
  std::sort(entries.begin(), entries.end());
  entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
  EXPECT_EQ(entries.size(), 57u + 9u) << "57 rows of their own and the nine hymenopterans";
}

// --- Animal --------------------------------------------------------------------
// Faces: situation (d20), beast (d124, and d20 on its hymenopteran rows), follow-on
// (d20), urchins (d11).

TEST(Animal, SituationsAndFollowOnsAtTheirBoundaries) {
  struct Case {
    const char* what;
    std::vector<int> faces;
    std::string startsWith;
    std::vector<std::string> has;
    std::string endsWith = {};
  };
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
    const Left left = RunKind(Animal, c.faces);
    ExpectThreeLines(left.lines, "72 Animal");
    const std::string& paragraph = left.lines.back();
    SCOPED_TRACE(paragraph);
    EXPECT_EQ(left.text, paragraph);
    EXPECT_TRUE(StartsWith(paragraph, c.startsWith));
    for (const std::string& part : c.has) EXPECT_TRUE(Has(paragraph, part)) << part;
    if (!c.endsWith.empty()) {
      EXPECT_EQ(paragraph.substr(paragraph.size() - std::min(paragraph.size(), c.endsWith.size())),
                c.endsWith);
    }
  }
}

TEST(Animal, ExactJoins) {
  // A goo has no block: "This " and the stray clause meet it directly.
  EXPECT_EQ(RunKind(Animal, {7, 119, 3}).lines.back(),
            "This 3-hex goo is roaming the street with no one minding it.  "
            "Onlookers stare at it, but nobody does anything.");
  // The bees stand without an entry and their clause continues the opening.
  EXPECT_EQ(RunKind(Animal, {17, 12}).lines.back(),
            "Swarming bees have settled on the wall of a shop, and the shopkeeper is in a panic.");
  // The lone beast closes with a full stop and nothing after it.
  EXPECT_EQ(RunKind(Animal, {10, 59}).lines.back(),
            "This lone wolf (10 14 6, 12) follows the character and takes him for its new "
            "master.");
}

TEST(Animal, RegistersAfterTheCall) {
  // The beast's d124 stays in EncounterRoll, after the heading showed the click's d100.
  Left left = RunKind(Animal, {1, 124, 10});
  EXPECT_EQ(left.lines.front(), "72 Animal");
  EXPECT_EQ(left.encounterRoll, 124);
  EXPECT_EQ(left.roll1, 10) << "the follow-on d20 is the last die in Roll1";
  // A hymenopteran's d20 goes to Roll1, and the follow-on still reads its own fresh d20.
  left = RunKind(Animal, {4, 106, 20, 16});
  EXPECT_TRUE(Has(left.text,
                  "Town guards have ringed in an angry worker hymenopteran "
                  "(20 8 8, 8) and are trying to capture it.  "));
  EXPECT_TRUE(Has(left.text, "bystanders"));
  EXPECT_EQ(left.encounterRoll, 106);
  EXPECT_EQ(left.roll1, 16);
  // The bees draw no beast: EncounterRoll keeps the click's d100.
  left = RunKind(Animal, {18, 3});
  EXPECT_EQ(left.encounterRoll, kClick);
  EXPECT_EQ(left.roll1, 3);
}

// Every situation over many seeded paths: three lines, the click's d100 in the heading,
// the first sentence and its follow-on set off by two spaces, urchins from 2 to 12.
TEST(Animal, SweepOverEverySituation) {
  const std::regex urchins(R"((\d+) urchins)");
  for (int situation = 1; situation <= 20; ++situation) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      PrefixDice dice({situation}, seed);
      Desk desk(dice);
      desk.EncounterRoll = kClick;
      Animal(desk);
      SCOPED_TRACE(situation);
      ExpectThreeLines(desk.lines, "72 Animal");
      const std::string& paragraph = desk.lines.back();
      SCOPED_TRACE(paragraph);
      EXPECT_EQ(paragraph.back(), '.');
      // Two spaces set the follow-on off; the rows without one are a single sentence.
      EXPECT_EQ(Has(paragraph, ".  "), situation <= 9);
      const bool bees = situation == 17 || situation == 18;
      EXPECT_EQ(Has(paragraph, "("), !bees && !Has(paragraph, "goo"));
      if (bees) {
        EXPECT_EQ(desk.EncounterRoll, kClick);
      } else {
        EXPECT_TRUE(desk.EncounterRoll >= 1 && desk.EncounterRoll <= 124);
      }
      std::smatch match;
      if (std::regex_search(paragraph, match, urchins)) {
        const int count = std::stoi(match[1].str());
        EXPECT_TRUE(count >= 2 && count <= 12) << count;
      }
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace quendrel::testing
