#include <string>
#include <vector>

#include "encounters/kinds.h"
#include "tests/support.h"

namespace quendrel::testing {
namespace {

constexpr Selections kNight{1, 0, 2};
constexpr Selections kLesser{1, 1, 0};
constexpr Selections kMain{1, 0, 0};
constexpr Selections kLesserEvening{1, 1, 1};
constexpr Selections kMainEvening{1, 0, 1};

// What a generator left behind, with the script checked for leftovers.
struct Written {
  std::vector<std::string> lines;
  std::string text;  // EncounterText after the call
  bool scriptUsedUp;
};

// Runs one generator on a desk whose EncounterText still holds an older paragraph, so
// that every case also shows the description starts afresh.
Written RunOn(void (*generator)(Desk&), const Selections& selections, std::vector<int> faces) {
  ScriptedDesk scripted(std::move(faces), selections);
  scripted.desk.EncounterRoll = 42;
  scripted.desk.EncounterText = "STALE paragraph of an earlier encounter.  ";
  generator(scripted.desk);
  EXPECT_EQ(scripted.desk.EncounterRoll, 42) << "the heading roll stays as it was";
  return {scripted.desk.lines, scripted.desk.EncounterText, scripted.Done()};
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// One scripted path: the faces, and the fixed parts of the paragraph they must give.
struct Case {
  const char* name;
  Selections selections;
  std::vector<int> faces;
  std::string prefix;            // how the paragraph begins: count, figure word, join
  std::string mark;              // a piece only the row (or its follow-on) reached writes
  std::string suffix = ".";      // how it ends
  std::string absent = "STALE";  // a piece that must not appear
};

void ExpectCase(void (*generator)(Desk&), const std::string& heading, const Case& c) {
  SCOPED_TRACE(c.name);
  const Written written = RunOn(generator, c.selections, c.faces);
  EXPECT_TRUE(written.scriptUsedUp) << "every scripted face was drawn";
  ExpectThreeLines(written.lines, heading);
  ASSERT_EQ(written.lines.size(), 3u);
  const std::string& text = written.lines[2];
  EXPECT_EQ(text, written.text) << "the paragraph is EncounterText";
  EXPECT_TRUE(StartsWith(text, c.prefix)) << text;
  EXPECT_TRUE(Contains(text, c.mark)) << text;
  EXPECT_TRUE(EndsWith(text, c.suffix)) << text;
  EXPECT_FALSE(Contains(text, c.absent)) << text;
  EXPECT_FALSE(Contains(text, "STALE")) << text;
}

// ---------------------------------------------------------------------------------------
// Beggar, thief and urchin. Faces: group size d4, first figure d3 (Beggar, Thief, Street
// urchin), second figure d2 (Beggar, Thief), the table's d20, then the row's own dice.

const std::string kBeggarHeading = "42 Beggar/Theif/Urchin";
const std::string kInDisguise = " is in disguise as some ";
const std::string kCons = " and tries to con the character.";
const std::string kRightly = " recognizes the character";
const std::string kWrongly = " mistakes the character";

TEST(Beggar, NightTable) {
  const Case cases[] = {
      {"1: one urchin begs and curses", kNight, {1, 3, 1, 1}, "Street urchin ", "curses"},
      {"1: a group takes the stem and the s",
       kNight,
       {3, 2, 1, 1},
       "3 Thieves ",
       "curse",
       ".",
       "Thief "},
      {"2: one thief feigns drunkenness", kNight, {1, 3, 2, 2}, "Thief ", "drunk", ".", "Thieves"},
      {"5: still the drunken bump, for beggars", kNight, {4, 2, 1, 5}, "4 Beggars ", "drunk"},
      {"6: the first figure in disguise",
       kNight,
       {2, 2, 1, 6, 3},
       "Thief" + kInDisguise + "Town guardsman" + kCons,
       "",
       ".",
       "2 "},
      {"7: still a disguise, the last disguise word",
       kNight,
       {1, 3, 2, 7, 20},
       "Street urchin" + kInDisguise + "God" + kCons,
       ""},
      {"8: group size 1 plus 3d4 of 1 makes four muggers",
       kNight,
       {1, 1, 2, 8, 1, 1, 1},
       "4 Thieves ",
       "mug"},
      {"14: group size 4 plus 3d4 of 4 makes sixteen",
       kNight,
       {4, 3, 1, 14, 4, 4, 4},
       "16 Beggars ",
       "mug"},
      {"15: guild trouble, alone", kNight, {1, 1, 2, 15}, "Thief ", "guild", ".", "Thieves"},
      {"16: guild trouble, in a group", kNight, {2, 1, 1, 16}, "2 Beggars ", "guild"},
      {"17: the mission counts its own d10, not the group",
       kNight,
       {4, 1, 2, 17, 1},
       "Thief ",
       "mission",
       ".",
       "4 "},
      {"18: ten offer the mission", kNight, {1, 1, 2, 18, 10}, "10 Thieves ", "mission"},
      {"19: the ceremony's fewest",
       kNight,
       {1, 3, 2, 19, 1, 1},
       "Characters accidentally notice 2 Thieves",
       "ceremony.  "},
      {"19: the ceremony's most",
       kNight,
       {1, 3, 1, 19, 10, 10},
       "Characters accidentally notice 20 Beggars",
       "ceremony.  "},
      {"20: d20 14 is mistaken", kNight, {1, 2, 1, 20, 14}, "Thief" + kWrongly, ""},
      {"20: d20 15 is right", kNight, {3, 3, 1, 20, 15}, "Street urchin" + kRightly, ""},
  };
  for (const Case& c : cases) ExpectCase(Beggar, kBeggarHeading, c);
}

TEST(Beggar, LesserStreetTable) {
  const Case cases[] = {
      {"1: begs, alone", kLesser, {1, 1, 1, 1}, "Beggar ", "beg", ".", "curse"},
      {"5: begs, in a group of urchins", kLesserEvening, {2, 3, 1, 5}, "2 Street urchins ", "beg"},
      {"6: jostles, alone", kLesser, {1, 2, 2, 6}, "Thief ", "jostles", ".", "Thieves"},
      {"9: jostles, in a group", kLesser, {4, 2, 1, 9}, "4 Thieves ", "jostle"},
      {"10: the ambush's fewest accomplices, whatever the group size",
       kLesser,
       {3, 1, 2, 10, 1, 1},
       "Beggar ",
       "alley",
       " 2 accomplices.",
       "3 "},
      {"13: the ambush's most accomplices",
       kLesserEvening,
       {1, 2, 1, 13, 6, 6},
       "Thief ",
       "alley",
       " 12 accomplices."},
      {"14: the second figure in disguise",
       kLesser,
       {1, 3, 2, 14, 15},
       "Thief" + kInDisguise + "Prostitute" + kCons,
       "",
       ".",
       "urchin"},
      {"17: still a disguise, the legendary figure",
       kLesser,
       {4, 1, 1, 17, 17},
       "Beggar" + kInDisguise,
       "NPC",
       kCons},
      {"18: guild trouble, always alone", kLesser, {4, 3, 2, 18}, "Thief ", "guild", ".", "4 "},
      {"19: still guild trouble", kLesserEvening, {1, 3, 1, 19}, "Beggar ", "guild"},
      {"20: d20 12 is right", kLesser, {1, 1, 2, 20, 12}, "Thief" + kRightly, ""},
      {"20: d20 13 is mistaken", kLesser, {1, 1, 1, 20, 13}, "Beggar" + kWrongly, ""},
  };
  for (const Case& c : cases) ExpectCase(Beggar, kBeggarHeading, c);
}

TEST(Beggar, MainStreetTable) {
  const Case cases[] = {
      {"1: a collision, always alone", kMain, {4, 1, 1, 1}, "Beggar ", "collides", ".", "4 "},
      {"2: still the collision", kMainEvening, {1, 3, 1, 2}, "Street urchin ", "collides"},
      {"3: begs alone, d6 2 trips",
       kMain,
       {1, 2, 1, 3, 2},
       "Thief begs",
       ".  If the character gives nothing, he will try to trip"},
      {"3: begs alone, d6 3 insults",
       kMain,
       {1, 1, 1, 3, 3},
       "Beggar begs",
       ", he will insult",
       ".",
       "trip"},
      {"5: a group begs, d6 1 trips",
       kMain,
       {2, 2, 1, 5, 1},
       "2 Thieves beg",
       ".  If the character gives nothing, they will try to trip"},
      {"5: a group begs, d6 6 insults",
       kMainEvening,
       {3, 3, 2, 5, 6},
       "3 Street urchins beg",
       ", they will insult",
       ".",
       "trip"},
      {"6: jostles, alone", kMain, {1, 3, 1, 6}, "Street urchin ", "jostles"},
      {"9: jostles, in a group", kMain, {4, 1, 1, 9}, "4 Beggars ", "jostle"},
      {"10: a d10 of 1 is one accomplice, without a number",
       kMain,
       {3, 1, 2, 10, 1},
       "Thief ",
       "alley",
       " accomplice.",
       "1"},
      {"11: a d10 of 2 is counted", kMain, {1, 1, 1, 11, 2}, "Beggar ", "alley", " 2 accomplices."},
      {"11: a d10 of 10", kMainEvening, {1, 1, 2, 11, 10}, "Thief ", "alley", " 10 accomplices."},
      {"12: the first figure in disguise",
       kMain,
       {2, 3, 2, 12, 1},
       "Street urchin" + kInDisguise + "Barbarian" + kCons,
       ""},
      {"15: still a disguise",
       kMain,
       {1, 2, 1, 15, 19},
       "Thief" + kInDisguise + "Non human" + kCons,
       ""},
      {"16: thieves' guild trouble, alone", kMain, {1, 3, 1, 16}, "Beggar ", "thieves' guild"},
      {"17: thieves' guild trouble, in a group",
       kMain,
       {3, 1, 2, 17},
       "3 Thieves ",
       "thieves' guild"},
      {"18: hirers, the 2d6 at their fewest", kMain, {1, 1, 2, 18, 1, 1}, "2 Thieves ", "hir"},
      {"19: hirers, the 2d6 at their most", kMain, {1, 1, 1, 19, 6, 6}, "12 Beggars ", "hir"},
      {"20: d20 12 is mistaken", kMain, {1, 1, 2, 20, 12}, "Thief" + kWrongly, ""},
      {"20: d20 13 is right", kMainEvening, {1, 1, 1, 20, 13}, "Beggar" + kRightly, ""},
  };
  for (const Case& c : cases) ExpectCase(Beggar, kBeggarHeading, c);
}

// Each row of the disguise table, spliced between the fixed joiner and closing clause.
TEST(Beggar, EveryDisguiseWord) {
  const char* words[] = {
      "Barbarian",  "Warrior",     "Town guardsman", "Slaver",   "Magician", "Government officer",
      "Pilgrim",    "Soldier",     "Aristocrat",     "Slave",    "Worker",   "Priest",
      "Adventurer", "Townsperson", "Prostitute",     "Assassin", nullptr,    "Locally famous NPC",
      "Non human",  "God"};
  for (int face = 1; face <= 20; ++face) {
    SCOPED_TRACE(face);
    const Written written = RunOn(Beggar, kMain, {1, 2, 1, 12, face});
    ASSERT_TRUE(written.scriptUsedUp);
    const std::string& text = written.text;
    ASSERT_TRUE(StartsWith(text, "Thief" + kInDisguise)) << text;
    ASSERT_TRUE(EndsWith(text, kCons)) << text;
    const std::string word =
        text.substr(kInDisguise.size() + 5, text.size() - kInDisguise.size() - 5 - kCons.size());
    if (words[face - 1] != nullptr) {
      EXPECT_EQ(word, words[face - 1]);
    } else {
      // The famous figure from elsewhere is one capitalised phrase.
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(word.front()))) << word;
      EXPECT_FALSE(Contains(word, ".")) << word;
    }
  }
}

// The same faces read on the three tables: begging and cursing by night, plain begging
// in a lesser street, a collision in a main street.
enum class BeggarTable { Night, Lesser, Main };

void ExpectTable(const std::string& text, BeggarTable table) {
  SCOPED_TRACE(text);
  switch (table) {
    case BeggarTable::Night: EXPECT_TRUE(Contains(text, "curses")); break;
    case BeggarTable::Lesser:
      EXPECT_TRUE(Contains(text, "begs"));
      EXPECT_FALSE(Contains(text, "curses"));
      break;
    case BeggarTable::Main: EXPECT_TRUE(Contains(text, "collides")); break;
  }
}

// A whole click, for every light and street, in the Town (whose location tables ignore
// the street) and in the poor quarter. Each pair of neighbouring rows differs in one
// radio group only.
TEST(Beggar, ReadsLightAndStreetAtTheMomentOfTheCall) {
  struct ClickCase {
    Selections selections;
    int roll;  // a roll that reaches the Beggar on the location table of the selections
    BeggarTable table;
  };
  const ClickCase cases[] = {
      {{0, 0, 0}, 23, BeggarTable::Main},   {{0, 1, 0}, 27, BeggarTable::Lesser},
      {{0, 1, 1}, 15, BeggarTable::Lesser}, {{0, 0, 1}, 17, BeggarTable::Main},
      {{0, 0, 2}, 13, BeggarTable::Night},  {{0, 1, 2}, 14, BeggarTable::Night},
      {{1, 0, 0}, 21, BeggarTable::Main},   {{1, 1, 0}, 17, BeggarTable::Lesser},
      {{1, 1, 1}, 22, BeggarTable::Lesser}, {{1, 0, 1}, 28, BeggarTable::Main},
      {{1, 0, 2}, 26, BeggarTable::Night},  {{1, 1, 2}, 20, BeggarTable::Night},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "setting " << c.selections.Setting << ", street "
                                      << c.selections.Street << ", light " << c.selections.Light);
    const std::vector<std::string> lines = Click(c.selections, {c.roll, 1, 1, 1, 1});
    ExpectThreeLines(lines, std::to_string(c.roll) + " Beggar/Theif/Urchin");
    ASSERT_EQ(lines.size(), 3u);
    ExpectTable(lines[2], c.table);
  }

  // On one desk, between two calls, only the radio group moves.
  ScriptedDesk scripted({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0});
  Desk& desk = scripted.desk;
  Beggar(desk);
  desk.selections.Street = 1;
  Beggar(desk);
  desk.selections.Light = 2;
  Beggar(desk);
  EXPECT_TRUE(scripted.Done());
  ASSERT_EQ(desk.lines.size(), 9u);
  ExpectTable(desk.lines[2], BeggarTable::Main);
  ExpectTable(desk.lines[5], BeggarTable::Lesser);
  ExpectTable(desk.lines[8], BeggarTable::Night);
  EXPECT_EQ(desk.EncounterText, desk.lines[8]) << "nothing of the calls before survives";
}

// Every face of the group size, both figures and the table's d20 on all three tables,
// with the first follow-on die forced to each face it has; the rest fall at random.
TEST(Beggar, SweepOfDrawPaths) {
  // A count of 1 never takes the group form; only a group takes the plural stem.
  const auto opensWithFigure = [](std::string text) {
    const std::string notice = "Characters accidentally notice ";
    if (StartsWith(text, notice)) text.erase(0, notice.size());
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0) {
      return StartsWith(text, "Beggar ") || StartsWith(text, "Thief ") ||
             StartsWith(text, "Street urchin ");
    }
    const int count = std::stoi(text.substr(0, digits));
    const std::string rest = text.substr(digits);
    return count >= 2 && count <= 20 &&
           (StartsWith(rest, " Beggars ") || StartsWith(rest, " Thieves ") ||
            StartsWith(rest, " Street urchins "));
  };
  const Selections tables[] = {kNight, kLesser, kMain, {0, 1, 1}, {0, 0, 2}};
  std::uint64_t seed = 1;
  for (const Selections& selections : tables) {
    for (int group = 1; group <= 4; ++group) {
      for (int first = 1; first <= 3; ++first) {
        for (int second = 1; second <= 2; ++second) {
          for (int row = 1; row <= 20; ++row) {
            for (int followOn = 1; followOn <= 20; ++followOn) {
              PrefixDice dice({group, first, second, row, followOn}, seed++,
                              PrefixDice::Misfit::Wrap);
              Desk desk(dice);
              desk.selections = selections;
              desk.EncounterRoll = 7;
              desk.EncounterText = "STALE.";
              Beggar(desk);
              SCOPED_TRACE(::testing::Message()
                           << "light " << selections.Light << ", street " << selections.Street
                           << ", faces " << group << "," << first << "," << second << "," << row
                           << "," << followOn);
              ExpectThreeLines(desk.lines, "7 Beggar/Theif/Urchin");
              ASSERT_EQ(desk.lines.size(), 3u);
              const std::string& text = desk.lines[2];
              EXPECT_EQ(text, desk.EncounterText);
              EXPECT_EQ(desk.EncounterRoll, 7);
              EXPECT_FALSE(Contains(text, "STALE")) << text;
              EXPECT_TRUE(opensWithFigure(text)) << text;
              EXPECT_FALSE(Contains(text, "Thiefs") || Contains(text, "Thieve ")) << text;
              // Urchins come only from the first figure.
              if (first != 3) {
                EXPECT_FALSE(Contains(text, "urchin")) << text;
              }
            }
          }
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------------------
// Prostitute. Faces: the main d20, then the follow-on table's d20, then its d10 or d3.

const std::string kProstituteHeading = "42 Prostitute";
const std::string kFollowed = ".  A guard from her brothel is secretly following her.";
const std::string kAccuses = "A brothel guard claims to know the character and accuses him ";
const std::string kFled = "begs him for help.  ";

TEST(Prostitute, MainTableAndFollowOns) {
  const Case cases[] = {
      {"1 then approach 1: harassed by a bouncer", kMain, {1, 1}, "A street-walker", "bouncer"},
      {"approach 7: still the bouncer", kMain, {1, 7}, "A street-walker", "bouncer"},
      {"approach 8: a proposition", kMain, {8, 8}, "A street-walker", "propositions"},
      {"approach 14: still a proposition", kMain, {1, 14}, "A street-walker", "propositions"},
      {"approach 15, d10 1: followed by a guard",
       kMain,
       {1, 15, 1},
       "A girl from a brothel",
       "moonlighting",
       kFollowed},
      {"approach 18, d10 2: still followed",
       kMain,
       {8, 18, 2},
       "A girl from a brothel",
       "moonlighting",
       kFollowed},
      {"approach 15, d10 3: alone",
       kMain,
       {1, 15, 3},
       "A girl from a brothel",
       "moonlighting",
       "house.",
       "  "},
      {"approach 19: exotic tastes", kMain, {1, 19}, "A prostitute", "exotic"},
      {"approach 20: still exotic", kMain, {1, 20}, "A prostitute", "exotic"},
      {"9: the discreetly guarded girl", kMain, {9}, "A young girl touts", "discreet"},
      {"13: still the guarded girl", kMain, {13}, "A young girl touts", "discreet"},
      {"14 then quarrel 1: same brothel", kMain, {14, 1}, "Prostitutes", "same brothel"},
      {"quarrel 6: still the same brothel", kMain, {16, 6}, "Prostitutes", "same brothel"},
      {"quarrel 7: rival brothels", kMain, {14, 7}, "Prostitutes", "rival brothels"},
      {"quarrel 11: still rival brothels", kMain, {14, 11}, "Prostitutes", "rival brothels"},
      {"quarrel 12: street-walkers like cats", kMain, {14, 12}, "Two street-walkers", "cats"},
      {"quarrel 20: still the cats", kMain, {16, 20}, "Two street-walkers", "cats"},
      {"17 then accusation 1: mistreating", kMain, {17, 1}, kAccuses + "of mistreating", ""},
      {"accusation 7: still mistreating", kMain, {19, 7}, kAccuses + "of mistreating", ""},
      {"accusation 8: stolen", kMain, {17, 8}, kAccuses + "of having stolen", ""},
      {"accusation 14: still stolen", kMain, {17, 14}, kAccuses + "of having stolen", ""},
      {"accusation 15: taking away", kMain, {17, 15}, kAccuses + "of trying to take", ""},
      {"19 then accusation 20: still taking away",
       kMain,
       {19, 20},
       kAccuses + "of trying to take",
       ""},
      {"20 then flight 1, d3 1: two guards",
       kMain,
       {20, 1, 1},
       "A girl",
       kFled + "She",
       " 2 brothel guards."},
      {"flight 10, d3 3: four guards",
       kMain,
       {20, 10, 3},
       "A girl",
       kFled + "She",
       " 4 brothel guards."},
      {"flight 11: hysterical", kMain, {20, 11}, "A girl", kFled + "She is hysterical"},
      {"flight 16: still hysterical", kMain, {20, 16}, "A girl", kFled + "She is hysterical"},
      {"flight 17: the note", kMain, {20, 17}, "A girl", kFled + "She hands him a note"},
      {"flight 20: still the note", kMain, {20, 20}, "A girl", kFled + "She hands him a note"},
  };
  for (const Case& c : cases) ExpectCase(Prostitute, kProstituteHeading, c);
}

// Reached by a whole click: poor quarter, main street, by day.
TEST(Prostitute, ThroughTheRollCycle) {
  const std::vector<std::string> first = Click(kMain, {61, 9});
  ExpectThreeLines(first, "61 Prostitute");
  const std::vector<std::string> last = Click(kMain, {62, 20, 5, 2});
  ExpectThreeLines(last, "62 Prostitute");
  ASSERT_EQ(last.size(), 3u);
  EXPECT_TRUE(EndsWith(last[2], " 3 brothel guards.")) << last[2];
}

// Every face of the main d20 and the follow-on d20, with the last die forced to each
// face it has.
TEST(Prostitute, SweepOfDrawPaths) {
  const std::string guards = " brothel guards.";
  std::uint64_t seed = 1;
  for (int row = 1; row <= 20; ++row) {
    for (int followOn = 1; followOn <= 20; ++followOn) {
      for (int last = 1; last <= 10; ++last) {
        PrefixDice dice({row, followOn, last}, seed++, PrefixDice::Misfit::Wrap);
        Desk desk(dice);
        desk.EncounterRoll = 99;
        desk.EncounterText = "STALE.";
        Prostitute(desk);
        SCOPED_TRACE(::testing::Message() << "faces " << row << "," << followOn << "," << last);
        ExpectThreeLines(desk.lines, "99 Prostitute");
        ASSERT_EQ(desk.lines.size(), 3u);
        const std::string& text = desk.lines[2];
        EXPECT_EQ(text, desk.EncounterText);
        EXPECT_EQ(desk.EncounterRoll, 99);
        EXPECT_FALSE(Contains(text, "STALE")) << text;
        if (EndsWith(text, guards)) {
          const std::size_t end = text.size() - guards.size();
          const int count = std::stoi(text.substr(text.rfind(' ', end - 1) + 1));
          EXPECT_GE(count, 2);
          EXPECT_LE(count, 4);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quendrel::testing
