// The deity: every situation and follow-on at its boundaries, and the incognito
// paragraph spliced around the drunk scene.
#include <cctype>
#include <string>
#include <vector>

#include "encounters/generators.h"
#include "encounters/townsfolk/subgenerators.h"
#include "tests/support.h"
#include "tests/sweep.h"

namespace quendrel::testing {
namespace {

constexpr int kClick = 77;
const std::string kHeading = "77 God/Goddess";
const std::string kIncognito = "A deity walks the streets incognito, disguised as..   ";
const std::string kFavour =
    "  The deity may reward characters who show him or her a good time, but may deal "
    "harshly with those he or she dislikes.";

using strings::EndsWith;
using strings::StartsWith;

// The desk the deity starts from: the click's d100 and a stale paragraph.
const Before kStale{.EncounterRoll = kClick};

// Faces: situation (d20), its follow-on (d20), the petition's outcome (d20); or, for
// the disguise, the dice of the drunk scene.
TEST(God, SituationsAndFollowOnsAtTheirBoundaries) {
  const std::string word =
      "Word reaches the characters that a deity has come to the city, or to its temple, to "
      "see someone of great importance.  ";
  const std::string procession =
      "The characters see a procession of honour pass by, with a god walking among the "
      "celebrants.";
  const std::string haunts =
      "A god is amusing himself in the low haunts of the city: a tavern, an inn, a bath-house, "
      "a gaming house or some such place.  ";
  const std::string temple = "For a short while a deity is receiving petitions at the Temple.  ";
  const std::string admitted = "The characters are let into the deity's presence, ";
  struct Case {
    std::vector<int> faces;
    std::string paragraph;
  };
  const Case cases[] = {
      {{1, 1}, word + "The report turns out to be nothing but an unfounded rumour."},
      {{6, 10}, word + "The report turns out to be nothing but an unfounded rumour."},
      {{6, 11}, word + "The report comes from a trustworthy eyewitness."},
      {{2, 20}, word + "The report comes from a trustworthy eyewitness."},
      {{7}, procession},
      {{12}, procession},
      {{13, 1}, haunts + "Nobody is let in.  The characters only hear about it afterwards."},
      {{15, 10}, haunts + "Nobody is let in.  The characters only hear about it afterwards."},
      {{14, 11}, haunts + "Anyone may enter, but guards and temple priests keep the door."},
      {{13, 19}, haunts + "Anyone may enter, but guards and temple priests keep the door."},
      {{15, 20},
       haunts + "It is a free-for-all.  The deity tries to pass as one of the common people."},
      {{16, 1}, temple + "The characters arrive too late, or are not let in."},
      {{18, 14}, temple + "The characters arrive too late, or are not let in."},
      {{16, 15, 1}, temple + admitted + "but their petition is refused."},
      {{17, 20, 12}, temple + admitted + "but their petition is refused."},
      {{18, 15, 13}, temple + admitted + "and their petition is granted."},
      {{18, 15, 19}, temple + admitted + "and their petition is granted."},
      {{16, 17, 20},
       temple + admitted +
           "and, according to their plea, the deity either grants a wish or slays one of them."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.paragraph);
    const Written written = RunGenerator(God, c.faces, kStale);
    ExpectThreeLines(written.lines, kHeading);
    EXPECT_EQ(written.lines.back(), c.paragraph);
    EXPECT_EQ(written.state.EncounterText, c.paragraph);
    EXPECT_EQ(written.state.EncounterRoll, kClick);
    EXPECT_EQ(written.state.Roll1, c.faces.back()) << "every d20 goes to Roll1";
  }
}

// The disguise: the opening, the drunk scene whole with its own full stop, then two
// spaces and the closing. Faces after the situation: drunks (d2), scene (d20), ...
TEST(God, IncognitoSplicesTheDrunkSceneWhole) {
  const Written fight = RunGenerator(God, {19, 1, 11}, kStale);
  ASSERT_EQ(fight.lines.size(), 3u);
  EXPECT_EQ(fight.lines[0], kHeading);
  EXPECT_EQ(fight.lines[1], "");
  EXPECT_EQ(fight.lines[2], kIncognito + "A drunk picks a fight with the character." + kFavour);
  EXPECT_EQ(fight.state.EncounterText, fight.lines[2]);
  EXPECT_EQ(fight.state.EncounterRoll, kClick);

  // The scene is the one the drunk sub-generator tells on the same faces, and the
  // heading text it was handed never reaches the paragraph.
  const std::vector<int> sceneFaces = {2, 19, 9, 1};
  ScriptedDesk alone(sceneFaces);
  std::string scene = "77 God/Goddess";
  Drunk(alone.desk, scene);
  EXPECT_TRUE(alone.Done());
  std::vector<int> faces = {20};
  faces.insert(faces.end(), sceneFaces.begin(), sceneFaces.end());
  const Written assassins = RunGenerator(God, faces, kStale);
  EXPECT_EQ(assassins.lines.back(), kIncognito + scene + kFavour);
  EXPECT_EQ(assassins.lines.back().find("God/Goddess"), std::string::npos);
}

// Every situation over many seeded paths: a paragraph that is complete; the disguise is
// complete around its one trailing join.
std::vector<sweep::Row> Rows() {
  const auto paragraph = [](const sweep::Swept& s) {
    const int situation = s["situation"];
    const std::string& paragraph = s.text;
    if (situation >= 19) {
      ASSERT_TRUE(StartsWith(paragraph, kIncognito));
      ASSERT_TRUE(EndsWith(paragraph, kFavour));
      const std::string scene = paragraph.substr(
          kIncognito.size(), paragraph.size() - kIncognito.size() - kFavour.size());
      ExpectCompleteDescription(scene);
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(scene.front())));
    } else {
      ExpectCompleteDescription(paragraph);
      EXPECT_EQ(paragraph.find("  ") == std::string::npos, situation >= 7 && situation <= 12)
          << "only the procession stands alone";
    }
  };
  return {{.name = "God",
           .write = God,
           .headings = {"God/Goddess"},
           .shapes = {"HET"},
           .axes = {{"situation", sweep::Each(1, 20)}},
           .seeds = 60,
           .keepsRoll = true,
           .also = paragraph}};
}

INSTANTIATE_TEST_SUITE_P(God, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

}  // namespace
}  // namespace quendrel::testing
