// The deity: every situation and follow-on at its boundaries, and the incognito
// paragraph spliced around the drunk scene.
#include <cctype>
#include <string>
#include <vector>

#include "encounters/generators.h"
#include "encounters/townsfolk/subgenerators.h"
#include "tests/support.h"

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

struct Left {
  std::vector<std::string> lines;
  std::string text;
  int encounterRoll;
  int roll1;
};

Left RunGod(std::vector<int> faces) {
  ScriptedDesk scripted(std::move(faces));
  Desk& desk = scripted.desk;
  desk.EncounterRoll = kClick;
  desk.EncounterText = "STALE paragraph.  ";
  God(desk);
  EXPECT_TRUE(scripted.Done()) << "faces left over in the script";
  return {
      {desk.lines.begin(), desk.lines.end()}, desk.EncounterText, desk.EncounterRoll, desk.Roll1};
}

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
    const Left left = RunGod(c.faces);
    ExpectThreeLines(left.lines, kHeading);
    EXPECT_EQ(left.lines.back(), c.paragraph);
    EXPECT_EQ(left.text, c.paragraph);
    EXPECT_EQ(left.encounterRoll, kClick);
    EXPECT_EQ(left.roll1, c.faces.back()) << "every d20 goes to Roll1";
  }
}

// The disguise: the opening, the drunk scene whole with its own full stop, then two
// spaces and the closing. Faces after the situation: drunks (d2), scene (d20), ...
TEST(God, IncognitoSplicesTheDrunkSceneWhole) {
  const Left fight = RunGod({19, 1, 11});
  ASSERT_EQ(fight.lines.size(), 3u);
  EXPECT_EQ(fight.lines[0], kHeading);
  EXPECT_EQ(fight.lines[1], "");
  EXPECT_EQ(fight.lines[2], kIncognito + "A drunk picks a fight with the character." + kFavour);
  EXPECT_EQ(fight.text, fight.lines[2]);
  EXPECT_EQ(fight.encounterRoll, kClick);

  // The scene is the one the drunk sub-generator tells on the same faces, and the
  // heading text it was handed never reaches the paragraph.
  const std::vector<int> sceneFaces = {2, 19, 9, 1};
  ScriptedDesk alone(sceneFaces);
  std::string scene = "77 God/Goddess";
  Drunk(alone.desk, scene);
  std::vector<int> faces = {20};
  faces.insert(faces.end(), sceneFaces.begin(), sceneFaces.end());
  const Left assassins = RunGod(faces);
  EXPECT_EQ(assassins.lines.back(), kIncognito + scene + kFavour);
  EXPECT_EQ(assassins.lines.back().find("God/Goddess"), std::string::npos);
}

// Every situation over many seeded paths: three lines under the click's d100, and a
// paragraph that is complete; the disguise is complete around its one trailing join.
TEST(God, SweepOverEverySituation) {
  for (int situation = 1; situation <= 20; ++situation) {
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      PrefixDice dice({situation}, seed);
      Desk desk(dice);
      desk.EncounterRoll = kClick;
      God(desk);
      SCOPED_TRACE(situation);
      EXPECT_EQ(desk.EncounterRoll, kClick);
      ASSERT_EQ(desk.lines.size(), 3u);
      EXPECT_EQ(desk.lines[0], kHeading);
      EXPECT_EQ(desk.lines[1], "");
      const std::string& paragraph = desk.lines[2];
      SCOPED_TRACE(paragraph);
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
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace quendrel::testing
