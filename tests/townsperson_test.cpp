// Townsperson: which of the ten kinds each face of its d20 brings, and how the heading
// and the paragraph are laid out around the kind's description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
      const Lines& lines = desk.lines;
      ExpectThreeLines(lines, std::string("45") + c.heading);
      ASSERT_EQ(lines.size(), 3u);
      EXPECT_EQ(desk.EncounterText, lines[2]);
      EXPECT_EQ(lines[2].find("Townsperson"), std::string::npos)
          << "the heading text never reaches the paragraph";
      EXPECT_EQ(desk.EncounterRoll, 45);
      if (HasFailure()) return;
    }
  }
}

// Whole paths: the kind's description lands in EncounterText and the paragraph, also
// where the kind tells another kind's scene apart (the peasant's drunk scene, the holy
// man's prophecy) or copies its text to EncounterText (nondescript).
TEST(Townsperson, ExactPathsThroughTheKinds) {
  struct Case {
    std::vector<int> faces;
    const char* heading;
    const char* paragraph;
  };
  const Case cases[] = {
      {{1, 6, 2, 12},
       "42 Townsperson: Non-descript",
       "Two nobles pick a fight with the character."},
      {{8, 1, 11, 2, 18},
       "42 Townsperson: Peasant",
       "A peasant is drunk, or drugged.  Two drunks ramble uselessly at the character."},
      {{17, 2, 1, 12},
       "42 Townsperson: Holyman",
       "A holy man wearing a loincloth and carrying a staff is prophesying.  Street urchins "
       "harass the prophet before the characters' eyes."},
      {{12, 1, 3, 6}, "42 Townsperson: Hag", "The hag offers the characters some advice."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    const Written written = RunGenerator(Townsperson, c.faces);
    EXPECT_EQ(written.lines, (std::vector<std::string>{c.heading, "", c.paragraph}));
    EXPECT_EQ(written.state.EncounterText, c.paragraph);
    EXPECT_EQ(written.state.EncounterRoll, 42);
  }
}

TEST(Townsperson, HeadingJoinsTheRollWithoutAnotherSpace) {
  const Written written = RunGenerator(Townsperson, {12, 1, 3, 6}, {.EncounterRoll = 7});
  ASSERT_FALSE(written.lines.empty());
  EXPECT_EQ(written.lines.front(), "7 Townsperson: Hag");
}

TEST(Townsperson, TheSailorKeepsHisHeadingInTheTown) {
  // TownDay 40 is a townsperson; face 15 the sailor, who is a militia man in the Town.
  const std::vector<std::string> lines = Click({0, 1, 0}, {40, 15, 1, 1});
  EXPECT_EQ(lines, (std::vector<std::string>{"40 Townsperson: Sailor", "",
                                             "1 militia man bumps into the character by "
                                             "accident."}));
}

}  // namespace
}  // namespace quendrel::testing
