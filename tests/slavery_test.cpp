#include <cstdint>
#include <string>
#include <vector>

#include "encounters/kinds.h"
#include "engine/location_tables.h"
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

// The whole number a paragraph opens with, after `prefix`; -1 if there is none.
int CountAfter(const std::string& text, const std::string& prefix) {
  if (!StartsWith(text, prefix)) return -1;
  std::size_t end = prefix.size();
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  if (end == prefix.size()) return -1;
  return std::stoi(text.substr(prefix.size(), end - prefix.size()));
}

// ---------------------------------------------------------------------------------------
// Slaver. Faces: the row d20, the small party's two d10, on a lesser street the large
// party's four d6, then the row's own dice.

const std::string kSlaver = "42 Slaver";

struct SlaverCase {
  Selections selections;
  std::vector<int> faces;
  std::string text;  // the whole paragraph
};

void ExpectSlaver(const SlaverCase& c) {
  SCOPED_TRACE(::testing::Message() << "street " << c.selections.Street << ", faces "
                                    << ::testing::PrintToString(c.faces));
  const Written written = RunOn(Slaver, c.selections, c.faces);
  ExpectThreeLines(written.lines, kSlaver);
  ASSERT_EQ(written.lines.size(), 3u);
  EXPECT_EQ(written.lines[2], c.text);
  EXPECT_EQ(written.registers.EncounterText, c.text);
}

TEST(Slaver, MainStreetRowsAndFollowOns) {
  const std::string jostles =
      " slavers.  One of them jostles one of the characters to gauge whether any of his "
      "attributes exceeds 15.  If so, the slaver will ";
  const std::string pestered = " slavers are being pestered by a gang of street urchins ";
  const std::string searching = " slavers are searching the street for a runaway slave.";
  const std::string knows = " slavers.  One of them ";
  const std::string acquaintance =
      "someone he knows: a friend, a partner, a former slave or the like.";
  const SlaverCase cases[] = {
      {kMain, {1, 1, 1}, "2 slavers.  One of them bumps into one of the characters by accident."},
      {kMain,
       {4, 10, 10},
       "20 slavers.  One of them bumps into one of the characters by accident."},
      {kMain,
       {5, 3, 4, 8},
       "7" + jostles + "shadow the character, waiting for a chance to seize him or her."},
      {kMain,
       {7, 1, 1, 9},
       "2" + jostles + "trick the character into some deserted spot and seize him or her there."},
      {kMain,
       {6, 1, 1, 18},
       "2" + jostles + "trick the character into some deserted spot and seize him or her there."},
      {kMain, {5, 1, 1, 19}, "2" + jostles + "offer the character work as his assistant."},
      {kMain, {5, 1, 1, 20}, "2" + jostles + "try to hire the character for a mission."},
      {kMain, {8, 2, 3, 5}, "5" + pestered + "for no reason but principle."},
      {kMain,
       {8, 2, 3, 6},
       "5" + pestered +
           "as a distraction so that one of them can free a captured relative or gang member."},
      {kMain,
       {9, 1, 1, 5},
       "2" + searching + "  They take one of the characters for that very slave."},
      {kMain,
       {15, 1, 1, 1},
       "2" + searching + "  They take one of the characters for that very slave."},
      {kMain, {15, 1, 1, 6}, "2" + searching},
      {kMain, {9, 1, 1, 20}, "2" + searching},
      {kMain, {16, 4, 5}, "Characters see 9 slavers.  One of them is beating a slave."},
      {kMain, {17, 10, 10}, "Characters see 20 slavers.  One of them is beating a slave."},
      {kMain,
       {18, 1, 1, 12},
       "2" + knows + "wrongly takes one of the characters for " + acquaintance},
      {kMain,
       {20, 1, 1, 13},
       "2" + knows + "rightly recognizes one of the characters as " + acquaintance},
  };
  for (const SlaverCase& c : cases) ExpectSlaver(c);
}

TEST(Slaver, LesserStreetRowsAndFollowOns) {
  const std::string hunting = " slavers are hunting runaway slaves.";
  const std::string lure =
      " slavers.  One of them tries to lure one of the characters into a trap in an alley or a "
      "tavern.";
  const std::string caught = "The characters are caught up by ";
  const std::string sweeping =
      " slavers sweeping the district, who herd them along with their unresisting captives.";
  const std::string fight = " slavers whose chosen captives are fighting back.  ";
  const std::string offer = "They offer the characters $";
  const std::string help = " for help in overpowering the captives.";
  const std::string easier = "They turn on the characters instead, as \"easier\" prey.";
  const std::string upon =
      " slavers come upon the characters.  If they outnumber them three to one or better, they "
      "attack to take them captive.";
  const SlaverCase cases[] = {
      {kLesser,
       {1, 1, 1, 1, 1, 1, 1, 3},
       "4" + hunting + "  They take one of the characters for one of the runaways."},
      {kLesser,
       {6, 1, 1, 1, 1, 1, 1, 1},
       "4" + hunting + "  They take one of the characters for one of the runaways."},
      {kLesser, {6, 1, 1, 1, 1, 1, 1, 4}, "4" + hunting},
      {kLesser, {1, 1, 1, 6, 6, 6, 6, 10}, "24" + hunting},
      {kLesser, {7, 1, 1, 2, 3, 4, 5}, "14" + lure},
      {kLesser, {10, 10, 10, 1, 1, 1, 1}, "4" + lure},
      // The sweep counts the small party, whatever the large one.
      {kLesser, {11, 10, 10, 1, 1, 1, 1}, caught + "20" + sweeping},
      {kLesser, {13, 1, 1, 6, 6, 6, 6}, caught + "2" + sweeping},
      {kLesser, {14, 1, 1, 1, 1, 1, 2}, "5 slavers are rounding up street children."},
      {kLesser, {15, 1, 1, 1, 1, 1, 2}, "5 slavers are rounding up street children."},
      {kLesser, {16, 1, 1, 1, 1, 1, 1, 1, 1}, "4" + fight + offer + "100" + help},
      {kLesser, {17, 1, 1, 1, 1, 1, 1, 15, 4}, "4" + fight + offer + "400" + help},
      // The money die falls even when no money is offered.
      {kLesser, {16, 1, 1, 1, 1, 1, 1, 16, 3}, "4" + fight + easier},
      {kLesser, {17, 1, 1, 1, 1, 1, 1, 20, 1}, "4" + fight + easier},
      {kLesser, {18, 1, 1, 1, 1, 1, 1}, "4" + upon},
      {kLesser, {19, 1, 1, 1, 1, 1, 1}, "4" + upon},
      {kLesser,
       {20, 1, 1, 1, 1, 1, 1, 15},
       "4 slavers.  One of them wrongly believes that he knows one of the characters."},
      {kLesser,
       {20, 1, 1, 1, 1, 1, 1, 16},
       "4 slavers.  One of them truly knows one of the characters."},
      // Any item but the first is a lesser street.
      {{1, 2, 0}, {14, 1, 1, 1, 1, 1, 2}, "5 slavers are rounding up street children."},
  };
  for (const SlaverCase& c : cases) ExpectSlaver(c);
}

// The registers the spec of the kind leaves behind: the last d20, the small party or
// the hunters' d10, the money die, and the large party or the urchins' d6. A register
// no die of the call wrote keeps its old value.
TEST(Slaver, Registers) {
  struct RegisterCase {
    Selections selections;
    std::vector<int> faces;
    std::vector<int> registers;  // Roll1, Roll3, Roll5, Roll6
  };
  const RegisterCase cases[] = {
      {kMain, {1, 2, 3}, {1, 5, -5, -6}},
      {kMain, {8, 2, 3, 6}, {8, 5, -5, 6}},
      {kMain, {9, 2, 3, 17}, {17, 5, -5, -6}},
      {kLesser, {3, 2, 3, 1, 2, 3, 4, 9}, {3, 9, -5, 10}},
      {kLesser, {12, 2, 3, 1, 2, 3, 4}, {12, 5, -5, 10}},
      {kLesser, {16, 2, 3, 1, 2, 3, 4, 11, 3}, {11, 5, 3, 10}},
      {kLesser, {20, 2, 3, 1, 2, 3, 4, 19}, {19, 5, -5, 10}},
  };
  for (const RegisterCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.faces));
    ScriptedDesk scripted(c.faces, c.selections);
    scripted.desk.Roll5 = -5;
    scripted.desk.Roll6 = -6;
    Slaver(scripted.desk);
    EXPECT_TRUE(scripted.Done());
    const Desk& desk = scripted.desk;
    EXPECT_EQ((std::vector<int>{desk.Roll1, desk.Roll3, desk.Roll5, desk.Roll6}), c.registers);
  }
}

// Whole clicks under every selection that reaches the Slaver, the Town's included, whose
// location tables ignore the street: the same row die reads the main street's table or
// the lesser street's, as the Street radio group stands.
TEST(Slaver, ReadsTheStreetOfTheClickUnderEverySetting) {
  const std::string bumps = "2 slavers.  One of them bumps into one of the characters by accident.";
  const std::string hunts = "4 slavers are hunting runaway slaves.";
  int reached = 0;
  for (int setting = 0; setting <= 3; ++setting) {
    for (int light = 0; light <= 2; ++light) {
      for (int street = 0; street <= 1; ++street) {
        const Selections selections{setting, street, light};
        SCOPED_TRACE(::testing::Message()
                     << "setting " << setting << ", street " << street << ", light " << light);
        const LocationTable* table = ChooseTable(selections);
        ASSERT_NE(table, nullptr);
        int roll = 0;
        for (const KindRange& range : table->ranges) {
          if (range.kind == Kind::Slaver) roll = range.to;
        }
        if (roll == 0) continue;
        ++reached;
        const std::vector<std::string> lines =
            street == 0 ? Click(selections, {roll, 1, 1, 1})
                        : Click(selections, {roll, 1, 1, 1, 1, 1, 1, 1, 4});
        ExpectThreeLines(lines, std::to_string(roll) + " Slaver");
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], street == 0 ? bumps : hunts);
      }
    }
  }
  EXPECT_GE(reached, 20) << "the Slaver is reached from most selections";

  // On one desk, between two calls, only the radio group moves.
  ScriptedDesk scripted({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 1, 1, 1}, {0, 0, 0});
  Desk& desk = scripted.desk;
  Slaver(desk);
  desk.selections.Street = 1;
  Slaver(desk);
  desk.selections.Street = 0;
  Slaver(desk);
  EXPECT_TRUE(scripted.Done());
  ASSERT_EQ(desk.lines.size(), 9u);
  EXPECT_EQ(desk.lines[2], bumps);
  EXPECT_EQ(desk.lines[5], hunts);
  EXPECT_EQ(desk.lines[8], bumps);
}

// Every face of the row die with every face of its first follow-on die (wrapped onto
// a smaller die where one stands), the parties at random, on both streets.
TEST(Slaver, SweepOfDrawPaths) {
  std::uint64_t seed = 1;
  for (int street = 0; street <= 1; ++street) {
    for (int row = 1; row <= 20; ++row) {
      for (int followOn = 1; followOn <= 20; ++followOn) {
        for (int money = 1; money <= 4; ++money) {
          std::vector<int> prefix{row, kFree, kFree};
          if (street == 1) prefix.insert(prefix.end(), {kFree, kFree, kFree, kFree});
          prefix.insert(prefix.end(), {followOn, money});
          PrefixDice dice(prefix, seed++, PrefixDice::Misfit::Wrap);
          Desk desk(dice);
          desk.selections = Selections{0, street, 0};
          desk.EncounterRoll = 7;
          desk.EncounterText = "STALE.";
          Slaver(desk);
          SCOPED_TRACE(::testing::Message() << "street " << street << ", faces " << row << ","
                                            << followOn << "," << money);
          ExpectThreeLines(desk.lines, "7 Slaver");
          ASSERT_EQ(desk.lines.size(), 3u);
          const std::string& text = desk.lines[2];
          EXPECT_EQ(text, desk.EncounterText);
          EXPECT_FALSE(Contains(text, "STALE")) << text;
          EXPECT_EQ(desk.EncounterRoll, 7);

          // The count opens the paragraph or follows one of the two openers, and is the
          // party the row names.
          int count = CountAfter(text, "");
          if (count < 0) count = CountAfter(text, "Characters see ");
          const bool swept = count < 0;
          if (swept) count = CountAfter(text, "The characters are caught up by ");
          ASSERT_GT(count, 0) << text;
          // Neither the main street's rows nor the sweep draw a d10 after the party.
          if (street == 0 || swept) {
            EXPECT_GE(count, 2);
            EXPECT_LE(count, 20);
            EXPECT_EQ(count, desk.Roll3);
          } else {
            EXPECT_GE(count, 4);
            EXPECT_LE(count, 24);
            EXPECT_EQ(count, desk.Roll6);
          }

          // The money is a whole hundred from 100 to 400, straight after the sign.
          const std::size_t dollar = text.find('$');
          if (dollar != std::string::npos) {
            const int sum = CountAfter(text.substr(dollar), "$");
            EXPECT_EQ(sum, 100 * desk.Roll5) << text;
            EXPECT_TRUE(sum >= 100 && sum <= 400 && sum % 100 == 0) << text;
          }
        }
      }
    }
  }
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
