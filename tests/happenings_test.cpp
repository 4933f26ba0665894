// Street happenings: already occurring, events, protests, circuses and the tongues a
// spies' message is written in.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "encounters/generators.h"
#include "encounters/happenings/languages.h"
#include "tests/support.h"
#include "tests/sweep.h"

namespace quendrel::testing {
namespace {

constexpr int kClickRoll = 42;

// A desk that still holds an earlier click's leftovers: the click's roll, a stale
// paragraph, and registers that only the dice should move.
const Before kStale{.EncounterRoll = kClickRoll, .registers = -1};

// The paragraph of a run, after checking the three-line layout and that it is
// EncounterText.
std::string Paragraph(void (*generator)(Desk&), const std::string& heading,
                      std::vector<int> faces) {
  const Written written = RunGenerator(generator, std::move(faces), kStale);
  ExpectThreeLines(written.lines, std::to_string(kClickRoll) + heading);
  if (written.lines.size() != 3) return {};
  EXPECT_EQ(written.lines[2], written.state.EncounterText) << "the paragraph is EncounterText";
  return written.lines[2];
}

// Checks a table's row bounds through what it writes: `text(face)` stays the same over
// each row and changes from one row to the next.
void ExpectRows(const std::vector<int>& upTo, const std::function<std::string(int)>& text) {
  std::string previous;
  int from = 1;
  for (const int to : upTo) {
    const std::string first = text(from);
    for (int face = from + 1; face <= to; ++face) {
      EXPECT_EQ(text(face), first)
          << "face " << face << " belongs to the row " << from << "-" << to;
    }
    EXPECT_NE(first, previous) << "face " << from << " starts a new row";
    previous = first;
    from = to + 1;
  }
}

using strings::Contains;
using strings::EndsWith;

using Sides = std::vector<int>;

// ---------------------------------------------------------------------------------------
// Already occurring. Faces: happening d100, secret group d20, minutes d10.

const std::string kAlready = " Already Occurring";

std::string AlreadyText(std::vector<int> faces) { return Paragraph(Already, kAlready, faces); }

TEST(Already, HappeningRowsEndWhereTheTableSays) {
  ExpectRows({10, 12, 14, 22, 25, 28, 29, 34, 37, 41, 47, 56, 58, 61, 63,
              66, 67, 76, 79, 81, 82, 85, 88, 91, 93, 95, 97, 98, 100},
             [](int face) {
               return AlreadyText({face, 7, 4});
             });
}

TEST(Already, TrafficMinutesAndSecretGroupEndings) {
  // The minutes show only in the traffic jam, the ending only in the secret group.
  const std::string traffic10 = AlreadyText({30, 1, 10});
  EXPECT_TRUE(EndsWith(traffic10, " by 10 minutes.")) << traffic10;
  const std::string traffic1 = AlreadyText({34, 20, 1});
  EXPECT_TRUE(EndsWith(traffic1, " by 1 minutes.")) << "no singular: " << traffic1;
  EXPECT_EQ(traffic1.substr(0, traffic1.size() - 10), traffic10.substr(0, traffic10.size() - 11));
  EXPECT_EQ(AlreadyText({29, 1, 10}), AlreadyText({29, 20, 1})) << "the coup takes neither";
  EXPECT_EQ(AlreadyText({35, 1, 10}), AlreadyText({35, 20, 1})) << "nor does the checkpoint";

  const std::string recruit = AlreadyText({100, 18, 3});
  EXPECT_EQ(recruit,
            "A secret society, sect, spy ring or band of assassins tries to recruit the "
            "characters.");
  EXPECT_EQ(AlreadyText({99, 18, 10}), recruit) << "the minutes do not reach it";
  ExpectRows({5, 10, 17, 20}, [](int face) { return AlreadyText({99, face, 5}); });
}

TEST(Already, CheckpointIsThreeSentences) {
  const std::string checkpoint = AlreadyText({36, 1, 1});
  std::size_t stops = 0;
  for (std::size_t at = checkpoint.find(".  "); at != std::string::npos;
       at = checkpoint.find(".  ", at + 1)) {
    ++stops;
  }
  EXPECT_EQ(stops, 2u) << checkpoint;
}

TEST(Already, ThroughTheRollCycleShowsTheClicksRoll) {
  const std::vector<std::string> lines = Click(Selections{0, 0, 0}, {2, 100, 1, 10});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "2 Already Occurring");
}

// ---------------------------------------------------------------------------------------
// Event. Faces: mishap d20, then for a find the item d20 and a d4 or the d136; for a
// scream the outcome d20 and, for the woman, the reaction d20.

const std::string kEvent = " Event";

std::string EventText(std::vector<int> faces) { return Paragraph(Event, kEvent, faces); }

TEST(Event, MishapRowsEndWhereTheTableSays) {
  // The faces after the first are read by whichever follow-on the mishap leads to.
  ExpectRows({3, 4, 5, 9, 11, 13, 17, 20}, [](int face) {
    std::vector<int> faces{face};
    if (face == 10 || face == 11) faces = {face, 1};
    if (face >= 18) faces = {face, 1};
    return EventText(faces);
  });
}

TEST(Event, FoundItems) {
  const std::string opening = "One of the characters finds ";
  EXPECT_EQ(EventText({10, 7, 1}), opening + "$20 in gold in the street.");
  EXPECT_EQ(EventText({11, 10, 4}), opening + "$50 in gold in the street.");
  EXPECT_EQ(EventText({10, 8, 2}), opening + "$30 in gold in the street.");

  const std::string message = EventText({11, 16, 38});
  EXPECT_TRUE(EndsWith(message, " goblin merchant in the street.")) << message;
  EXPECT_EQ(message.rfind(opening, 0), 0u) << message;
  EXPECT_FALSE(Contains(message, "merchant goblins")) << "the singular form";

  // Items with no further die: the script holds only the two d20s.
  ExpectRows({3, 5, 6, 10, 15, 20}, [](int face) {
    std::vector<int> faces{10, face};
    if (face >= 7 && face <= 10) faces.push_back(3);
    if (face >= 16) faces.push_back(1);
    return EventText(faces);
  });
}

TEST(Event, ScreamOutcomesAndReactions) {
  // Surgery: two dice only, so the script holds no third face.
  const Written surgery = RunGenerator(Event, {18, 10}, kStale);
  EXPECT_EQ(surgery.state.Roll1, 10);
  ExpectCompleteDescription(surgery.state.EncounterText);
  EXPECT_EQ(EventText({20, 1}), surgery.state.EncounterText);

  const Written woman = RunGenerator(Event, {19, 11, 19}, kStale);
  EXPECT_EQ(woman.state.Roll1, 19) << "the reaction roll";
  EXPECT_EQ(
      woman.state.EncounterText.rfind(
          surgery.state.EncounterText.substr(0, surgery.state.EncounterText.find("find ") + 5), 0),
      0u)
      << "both outcomes follow the same opening";
  ExpectRows({7, 10, 14, 18, 20}, [](int face) { return EventText({18, 20, face}); });
}

// ---------------------------------------------------------------------------------------
// Protest. Faces: situation d20, the siege's d2, the follow-on d20.

const std::string kProtest = " Protest Group/strikers";

std::string ProtestText(std::vector<int> faces) { return Paragraph(Protest, kProtest, faces); }

TEST(Protest, SituationRowsEndWhereTheTableSays) {
  ExpectRows({5, 10, 13, 17, 19, 20}, [](int face) {
    std::vector<int> faces{face};
    if (face <= 5 || (face >= 11 && face <= 17)) faces.push_back(1);
    if (face == 20) faces = {20, 1, 1};
    return ProtestText(faces);
  });
}

TEST(Protest, EveryFollowOnSplitsAtTenNineteenAndTwenty) {
  const std::vector<std::vector<int>> lead = {{1}, {11}, {14}, {20, 1}, {20, 2}};
  for (const std::vector<int>& before : lead) {
    SCOPED_TRACE(before[0]);
    ExpectRows({10, 19, 20}, [&](int face) {
      std::vector<int> faces = before;
      faces.push_back(face);
      return ProtestText(faces);
    });
  }
}

TEST(Protest, HostageSieges) {
  const Written business = RunGenerator(Protest, {20, 2, 1}, kStale);
  EXPECT_EQ(business.state.Roll5, 2);
  EXPECT_EQ(business.state.Roll1, 1) << "the follow-on roll";
  EXPECT_EQ(business.state.EncounterText,
            "Slaves are holding their master hostage in a business, and guards are besieging the "
            "building.  The guards send the characters on their way.");
  const std::string house = ProtestText({20, 1, 1});
  EXPECT_NE(house, business.state.EncounterText);
  EXPECT_TRUE(EndsWith(house, "  The guards send the characters on their way.")) << house;
}

// ---------------------------------------------------------------------------------------
// Circus and languages. Faces: troupe d20, show d20, then the show's own dice.

const std::string kCircus = " Circus/carnival/gypsies";

std::string CircusText(std::vector<int> faces) { return Paragraph(Circus, kCircus, faces); }

TEST(Circus, TroupeWordIsDrawnOnEveryCallAndShownByEscortsAndSpies) {
  ExpectRows({10, 17, 20}, [](int face) { return CircusText({face, 18}); });
  const std::string gypsies = CircusText({18, 18});
  EXPECT_EQ(gypsies.rfind("Gypsies ", 0), 0u) << gypsies;
  EXPECT_EQ(CircusText({18, 19}), gypsies);
  EXPECT_EQ(CircusText({1, 18}).rfind("Circus ", 0), 0u);
  EXPECT_EQ(CircusText({17, 18}).rfind("Carnival ", 0), 0u);
  EXPECT_EQ(CircusText({11, 20, 1, 1}).rfind("Carnival ", 0), 0u);
  // Other shows read no troupe word, yet its die is drawn.
  EXPECT_EQ(CircusText({1, 5}), CircusText({20, 5}));
}

TEST(Circus, ShowRowsEndWhereTheTableSays) {
  ExpectRows({1, 4, 8, 11, 14, 17, 19, 20}, [](int face) {
    std::vector<int> faces{1, face};
    if ((face >= 2 && face <= 4) || (face >= 9 && face <= 11) || (face >= 15 && face <= 17)) {
      faces.push_back(1);
    }
    if (face >= 12 && face <= 14) faces.push_back(5);
    if (face == 20) faces.insert(faces.end(), {1, 1});
    return CircusText(faces);
  });
}

TEST(Circus, ShowEndings) {
  ExpectRows({10, 20}, [](int face) { return CircusText({1, 2, face}); });
  ExpectRows({10, 19, 20}, [](int face) { return CircusText({1, 9, face}); });
  ExpectRows({15, 20}, [](int face) { return CircusText({1, 15, face}); });

  // The dreadful show's 20 alone brings a second sentence.
  const std::string jeers = CircusText({1, 11, 19});
  const std::string riot = CircusText({1, 11, 20});
  const std::string opening = jeers.substr(0, jeers.find(".  ") + 3);
  EXPECT_EQ(riot.rfind(opening, 0), 0u);
  EXPECT_FALSE(Contains(jeers.substr(opening.size()), ".  "));
  EXPECT_TRUE(Contains(riot.substr(opening.size()), ".  "));
}

TEST(Circus, PickpocketsAreCountedBetweenTheFragments) {
  const std::string most = CircusText({1, 14, 9});
  EXPECT_TRUE(Contains(most, " 10 thieves at work in the crowd.")) << most;
  EXPECT_TRUE(EndsWith(most, " 10 thieves at work in the crowd.")) << most;
  const std::string fewest = CircusText({1, 12, 1});
  EXPECT_TRUE(EndsWith(fewest, " 2 thieves at work in the crowd.")) << fewest;
}

TEST(Circus, SpiesMessageCodedOrWritten) {
  const Written written = RunGenerator(Circus, {1, 20, 11, 1, 16}, kStale);
  ASSERT_EQ(written.lines.size(), 3u);
  EXPECT_EQ(written.lines[0], "42" + kCircus) << "the heading shows the click's roll";
  EXPECT_TRUE(Contains(written.state.EncounterText, " a message written in human.  Rival agents "))
      << written.state.EncounterText;
  EXPECT_EQ(written.state.EncounterRoll, 1) << "the language roll";
  EXPECT_EQ(written.state.Roll1, 16) << "the rivals' roll";

  const Written coded = RunGenerator(Circus, {1, 20, 10, 15}, kStale);
  EXPECT_TRUE(Contains(coded.state.EncounterText, " a coded message.  Rival agents "))
      << coded.state.EncounterText;
  EXPECT_EQ(coded.state.EncounterRoll, kClickRoll) << "no language drawn";
  EXPECT_EQ(coded.state.Roll1, 15);

  EXPECT_TRUE(Contains(CircusText({1, 20, 20, 58, 1}), " written in wight.  "));
  ExpectRows({15, 20}, [](int face) { return CircusText({1, 20, 1, face}); });
  // Two sentences when the rivals notice, one when they do not.
  const std::string noticed = CircusText({1, 20, 1, 15});
  EXPECT_TRUE(Contains(noticed.substr(noticed.find("coded message.  ") + 16), ".  ")) << noticed;
}

TEST(Languages, TwentyNineTonguesOnTwoFacesEach) {
  std::set<std::string> names;
  for (int face = 1; face <= 58; ++face) {
    SCOPED_TRACE(face);
    ScriptedDesk scripted({face});
    scripted.desk.EncounterText = "kept";
    const std::string_view name = Languages(scripted.desk);
    EXPECT_TRUE(scripted.Done());
    EXPECT_EQ(scripted.desk.EncounterRoll, face);
    EXPECT_EQ(scripted.desk.EncounterText, "kept");
    EXPECT_TRUE(scripted.desk.lines.empty());
    ASSERT_FALSE(name.empty());
    EXPECT_NE(name.front(), ' ');
    EXPECT_NE(name.back(), ' ');
    names.emplace(name);
  }
  EXPECT_EQ(names.size(), 29u);
  ExpectRows({2,  4,  6,  8,  10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30,
              32, 34, 36, 38, 40, 42, 44, 46, 48, 50, 52, 54, 56, 58},
             [](int face) {
               ScriptedDesk scripted({face});
               return std::string(Languages(scripted.desk));
             });
}

TEST(Languages, QuotedNamesStandOnTheirFaces) {
  const struct {
    int face;
    const char* name;
  } cases[] = {{1, "human"},       {4, "orcish"},      {9, "goblinese"},  {19, "reptileman"},
               {21, "mermish"},    {25, "troglodyte"}, {30, "fog runes"}, {33, "high elvish"},
               {36, "sea elvish"}, {41, "sasquatch"},  {45, "octopi"},    {53, "hydra"},
               {56, "basilisk"},   {57, "wight"}};
  for (const auto& c : cases) {
    ScriptedDesk scripted({c.face});
    EXPECT_EQ(Languages(scripted.desk), c.name) << c.face;
  }
}

// ---------------------------------------------------------------------------------------
// The sweep's rows: every path draws its dice in the order the path says.

std::vector<sweep::Row> Rows() {
  // The money's d4 and the non-human people's d136 where the mishap's row draws them;
  // a found message leaves the people's roll in EncounterRoll.
  const auto event = [](const sweep::Swept& s) {
    const int mishap = s["mishap"];
    const int second = s["second"];
    Sides sides{20};
    if (mishap == 10 || mishap == 11) {
      sides = {20, 20};
      if (second >= 7 && second <= 10) sides.push_back(4);  // the money's d4
      if (second >= 16) sides.push_back(136);               // the non-human people
    } else if (mishap >= 18) {
      sides = second <= 10 ? Sides{20, 20} : Sides{20, 20, 20};
    }
    EXPECT_EQ(s.sides, sides);
    const bool message = (mishap == 10 || mishap == 11) && second >= 16;
    EXPECT_EQ(s.state.EncounterRoll, message ? s.faces.back() : sweep::kClick);
  };
  // The siege's d2, and a follow-on only where the situation has one.
  const auto protest = [](const sweep::Swept& s) {
    const int situation = s["situation"];
    const bool alone = (situation >= 6 && situation <= 10) || situation == 18 || situation == 19;
    const Sides sides = situation == 20 ? Sides{20, 2, 20} : alone ? Sides{20} : Sides{20, 20};
    EXPECT_EQ(s.sides, sides);
  };
  // The troupe's word always, then the show's own dice; a written message leaves its
  // language's roll in EncounterRoll.
  const auto circus = [](const sweep::Swept& s) {
    const int show = s["show"];
    const int third = s["third"];
    const bool pickpockets = show >= 12 && show <= 14;
    Sides sides{20, 20};
    const bool ending =
        (show >= 2 && show <= 4) || (show >= 9 && show <= 11) || (show >= 15 && show <= 17);
    if (ending) sides.push_back(20);
    if (pickpockets) sides.push_back(9);
    const bool written = show == 20 && third > 10;
    if (show == 20) sides = written ? Sides{20, 20, 20, 58, 20} : Sides{20, 20, 20, 20};
    EXPECT_EQ(s.sides, sides);
    EXPECT_EQ(s.state.EncounterRoll, written ? s.faces[3] : sweep::kClick);
  };
  return {
      {.name = "Already",
       .write = Already,
       .headings = {"Already Occurring"},
       .shapes = {"HEP"},
       .axes = {{"happening", sweep::Each(1, 100)}},
       .also =
           [](const sweep::Swept& s) {
             EXPECT_EQ(s.sides, (Sides{100, 20, 10}));
           }},
      {.name = "Event",
       .write = Event,
       .headings = {"Event"},
       .shapes = {"HEP"},
       .axes = {{"mishap", sweep::Each(1, 20)}, {"second", sweep::Each(1, 20)}},
       .also = event},
      // The siege walks both faces of its d2 as well.
      {.name = "Protest",
       .write = Protest,
       .headings = {"Protest Group/strikers"},
       .shapes = {"HEP"},
       .axes = {{"situation", sweep::Each(1, 20)}, {"second", sweep::Each(1, 20)}},
       .forced =
           [](const sweep::Path& p) {
             const int situation = p["situation"];
             const int second = p["second"];
             return situation == 20 ? std::vector<int>{20, second % 2 + 1, second}
                                    : std::vector<int>{situation, second};
           },
       .also = protest},
      // The pickpockets' d9 falls as it may.
      {.name = "Circus",
       .write = Circus,
       .headings = {"Circus/carnival/gypsies"},
       .shapes = {"HEP"},
       .axes = {{"show", sweep::Each(1, 20)}, {"third", sweep::Each(1, 20)}},
       .forced =
           [](const sweep::Path& p) {
             const int show = p["show"];
             const bool pickpockets = show >= 12 && show <= 14;
             return std::vector<int>{kFree, show, pickpockets ? kFree : p["third"]};
           },
       .also = circus},
  };
}

INSTANTIATE_TEST_SUITE_P(Happenings, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

}  // namespace
}  // namespace quendrel::testing
