// Townsperson: which of the ten kinds each face of its d20 brings, and how the heading
// and the paragraph are laid out around the kind's description.
#include <gtest/gtest.h>

#include <string>

#include "encounters/generators.h"
#include "tests/support.h"

namespace quendrel::testing {
namespace {

TEST(Townsperson, EachFaceBringsItsKind) {
  struct Case {
    int face;
    const char* heading;
  };
  const Case cases[] = {
      {1, " Townsperson: Non-descript"}, {4, " Townsperson: Non-descript"},
      {5, " Townsperson: Madman"},       {6, " Townsperson: Drunk"},
      {7, " Townsperson: Drunk"},        {8, " Townsperson: Peasant"},
      {11, " Townsperson: Peasant"},     {12, " Townsperson: Hag"},
      {13, " Townsperson: Rumormonger"}, {14, " Townsperson: Rumormonger"},
      {15, " Townsperson: Sailor"},      {16, " Townsperson: Prophet"},
      {17, " Townsperson: Holyman"},     {18, " Townsperson: Merchant"},
      {20, " Townsperson: Merchant"},
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      PrefixDice dice({c.face}, seed);
      Desk desk(dice);
      desk.EncounterRoll = 45;
      desk.EncounterText = "stale";
      Townsperson(desk);
      SCOPED_TRACE(c.heading);
      ExpectThreeLines(desk.lines, std::string("45") + c.heading);
      EXPECT_EQ(desk.EncounterText, desk.lines[2]);
      EXPECT_EQ(desk.lines[2].find("Townsperson"), std::string::npos)
          << "the heading text never reaches the paragraph";
      EXPECT_EQ(desk.EncounterRoll, 45);
      if (HasFailure()) return;
    }
  }
}

TEST(Townsperson, HeadingJoinsTheRollWithoutAnotherSpace) {
  PrefixDice dice({12}, 1);
  Desk desk(dice);
  desk.EncounterRoll = 7;
  Townsperson(desk);
  EXPECT_EQ(desk.lines.front(), "7 Townsperson: Hag");
}

TEST(Townsperson, TheSailorKeepsHisHeadingInTheTown) {
  // TownDay 40 is a townsperson; face 15 the sailor, who is a militia man in the Town.
  PrefixDice dice({40, 15}, 3);
  Desk desk(dice);
  RollCycle(desk, {0, 1, 0}, Kinds());
  ASSERT_EQ(desk.lines.size(), 3u);
  EXPECT_EQ(desk.lines[0], "40 Townsperson: Sailor");
  EXPECT_NE(desk.lines[2].find(" militia m"), std::string::npos) << desk.lines[2];
}

}  // namespace
}  // namespace quendrel::testing
