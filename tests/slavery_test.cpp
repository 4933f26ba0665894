#include <cstdint>
#include <string>
#include <vector>

#include "encounters/kinds.h"
#include "tests/support.h"

namespace quendrel::testing {
namespace {

constexpr Selections kMain{1, 0, 0};
constexpr Selections kLesser{1, 1, 0};

// What a generator left behind, with the script checked for leftovers.
struct Written {
  std::vector<std::string> lines;
  Desk registers;  // the desk after the call, for its roll state
};

// Runs one generator on a desk that still holds an older paragraph and a heading roll
// of 42, and insists every scripted face was drawn.
Written RunOn(void (*generator)(Desk&), const Selections& selections, std::vector<int> faces) {
  ScriptedDesk scripted(std::move(faces), selections);
  scripted.desk.EncounterRoll = 42;
  scripted.desk.EncounterText = "STALE paragraph of an earlier encounter.  ";
  generator(scripted.desk);
  EXPECT_TRUE(scripted.Done()) << "faces left over in the script";
  EXPECT_EQ(scripted.desk.EncounterRoll, 42) << "the heading roll stays as it was";
  return {scripted.desk.lines, scripted.desk};
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The layout of the two-paragraph kinds: heading, empty line, the first paragraph, an
// empty line, the event paragraph, which is what EncounterText holds at the end.
void ExpectFiveLines(const Written& written, const std::string& heading) {
  const std::vector<std::string>& lines = written.lines;
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], heading);
  EXPECT_EQ(lines[1], "");
  ExpectCompleteDescription(lines[2]);
  EXPECT_EQ(lines[3], "");
  EXPECT_EQ(lines[4], written.registers.EncounterText);
  EXPECT_FALSE(Contains(lines[4], "STALE")) << lines[4];
}

// ---------------------------------------------------------------------------------------
// Workgang. Faces: four d6 for the workers, the event d20, then the row's own dice.

const std::string kWorkgang = "42 Workgang";
const std::string kPayOpener = "The characters watch the workers' pay being handed out and ";
const std::string kSlipping = "catch the foreman slipping some of the pay to an outsider.";

struct WorkgangCase {
  std::vector<int> faces;
  std::string event;  // the whole event paragraph
};

TEST(Workgang, EventRowsAndFollowOnsAtTheirBoundaries) {
  const std::string jostled = "One of the characters is accidentally jostled by ";
  const std::string cleaning =
      "The gang is cleaning the streets and sewers.  The stench is foul, there is a real risk "
      "of disease, and street urchins keep pestering the workers.";
  const std::string damaged = "The gang is mending a building that was damaged by a ";
  const std::string insults = "The workmen hurl insults at the characters as they pass.";
  const std::string detour =
      "Road works block the street ahead, and the characters must take a detour.";
  const std::string cheated = "see the slower-witted workers being cheated of their wages.";
  const std::string extorting =
      "see thieves extorting money from the workers who have just been paid.";
  const std::string thinkCheated =
      "wrongly believe that the slower-witted workers are being cheated.";
  const std::string thinkExtorting =
      "wrongly believe that thieves are extorting the workers who have just been paid.";
  const std::string wrongly = " mistakes one of the characters for someone he once knew.";
  const std::string rightly = " recognizes one of the characters, and rightly so.";
  const WorkgangCase cases[] = {
      {{1, 1, 1, 1, 1, 18}, jostled + "a worker."},
      {{1, 1, 1, 1, 3, 19}, jostled + "the foreman."},
      {{1, 1, 1, 1, 3, 20}, jostled + "the foreman."},
      {{1, 1, 1, 1, 4}, cleaning},
      {{1, 1, 1, 1, 6}, cleaning},
      {{1, 1, 1, 1, 7, 4}, damaged + "magi's duel."},
      {{1, 1, 1, 1, 8, 5}, damaged + "tunnel dug by thieves."},
      {{1, 1, 1, 1, 7, 10}, damaged + "tunnel dug by thieves."},
      {{1, 1, 1, 1, 7, 11}, damaged + "street fight between rival political factions."},
      {{1, 1, 1, 1, 7, 15}, damaged + "street fight between rival political factions."},
      {{1, 1, 1, 1, 7, 16}, damaged + "fire."},
      {{1, 1, 1, 1, 7, 19}, damaged + "fire."},
      {{1, 1, 1, 1, 8, 20}, damaged + "police raid."},
      {{1, 1, 1, 1, 9, 4}, kPayOpener + cheated},
      {{1, 1, 1, 1, 9, 5}, kPayOpener + extorting},
      {{1, 1, 1, 1, 12, 12}, kPayOpener + extorting},
      {{1, 1, 1, 1, 12, 13, 4}, kPayOpener + thinkCheated},
      {{1, 1, 1, 1, 12, 19, 5}, kPayOpener + thinkExtorting},
      {{1, 1, 1, 1, 12, 19, 12}, kPayOpener + thinkExtorting},
      {{1, 1, 1, 1, 9, 20, 1}, kPayOpener + kSlipping + "  The foreman knows that he was seen."},
      {{1, 1, 1, 1, 9, 20, 2}, kPayOpener + kSlipping},
      {{1, 1, 1, 1, 13}, insults},
      {{1, 1, 1, 1, 16}, insults},
      {{1, 1, 1, 1, 17}, detour},
      {{1, 1, 1, 1, 19}, detour},
      {{1, 1, 1, 1, 20, 15, 17}, "A worker" + wrongly},
      {{1, 1, 1, 1, 20, 16, 17}, "The foreman" + wrongly},
      {{1, 1, 1, 1, 20, 1, 18}, "A worker" + rightly},
      {{1, 1, 1, 1, 20, 20, 20}, "The foreman" + rightly},
  };
  for (const WorkgangCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.faces));
    const Written written = RunOn(Workgang, kMain, c.faces);
    ExpectFiveLines(written, kWorkgang);
    ASSERT_EQ(written.lines.size(), 5u);
    EXPECT_EQ(written.lines[2], "1 foreman and 4 workers.");
    EXPECT_EQ(written.lines[4], c.event);
  }
}

// The size paragraph sums the four d6 in draw order; the registers keep what the
// dice showed, and a die that was not drawn leaves its register alone.
TEST(Workgang, SizeParagraphAndRegisters) {
  const Written fewest = RunOn(Workgang, kMain, {1, 1, 1, 1, 13});
  EXPECT_EQ(fewest.lines[2], "1 foreman and 4 workers.");
  const Written most = RunOn(Workgang, kMain, {6, 6, 6, 6, 13});
  EXPECT_EQ(most.lines[2], "1 foreman and 24 workers.");

  const auto registersAfter = [](std::vector<int> faces) {
    ScriptedDesk scripted(std::move(faces));
    scripted.desk.Roll2 = -2;
    scripted.desk.Roll5 = -5;
    Workgang(scripted.desk);
    const Desk& desk = scripted.desk;
    return std::vector<int>{desk.Roll1, desk.Roll2, desk.Roll5, desk.Roll6};
  };
  EXPECT_EQ(registersAfter({2, 3, 4, 5, 14}), (std::vector<int>{14, -2, -5, 14}));
  EXPECT_EQ(registersAfter({1, 2, 1, 2, 10, 17, 3}), (std::vector<int>{17, 3, -5, 6}));
  EXPECT_EQ(registersAfter({6, 5, 1, 1, 10, 20, 2}), (std::vector<int>{20, -2, 2, 13}));
  EXPECT_EQ(registersAfter({1, 1, 1, 1, 20, 16, 19}), (std::vector<int>{19, -2, -5, 4}));
}

// Every face of the event die with every face of the next two dice (wrapped onto a
// smaller die where one stands); the rest fall at random.
TEST(Workgang, SweepOfDrawPaths) {
  std::uint64_t seed = 1;
  for (int event = 1; event <= 20; ++event) {
    for (int first = 1; first <= 20; ++first) {
      for (int second = 1; second <= 20; ++second) {
        PrefixDice dice({kFree, kFree, kFree, kFree, event, first, second}, seed++,
                        PrefixDice::Misfit::Wrap);
        Desk desk(dice);
        desk.EncounterRoll = 7;
        desk.EncounterText = "STALE.";
        Workgang(desk);
        SCOPED_TRACE(::testing::Message() << "faces " << event << "," << first << "," << second);
        ASSERT_EQ(desk.lines.size(), 5u);
        EXPECT_EQ(desk.lines[0], "7 Workgang");
        EXPECT_EQ(desk.lines[1], "");
        EXPECT_EQ(desk.lines[2], "1 foreman and " + std::to_string(desk.Roll6) + " workers.");
        EXPECT_GE(desk.Roll6, 4);
        EXPECT_LE(desk.Roll6, 24);
        EXPECT_EQ(desk.lines[3], "");
        EXPECT_EQ(desk.lines[4], desk.EncounterText);
        ExpectCompleteDescription(desk.lines[4]);
        EXPECT_FALSE(Contains(desk.lines[4], "STALE")) << desk.lines[4];
        EXPECT_FALSE(Contains(desk.lines[4], "foreman and")) << "the event replaces the size";
        EXPECT_EQ(desk.EncounterRoll, 7);
      }
    }
  }
}

}  // namespace
}  // namespace quendrel::testing
