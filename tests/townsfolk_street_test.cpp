/*
 * Checks the Beggar and Prostitute generators, which write a whole encounter to a Desk. A case
 * joins the radio selections, added by At(), with the faces in draw order and the expected text.
 * Beggar picks one of three d20 tables from the light and the street; Prostitute chains a main d20
 * into follow-on dice. Some tests go through Click(), where the first number is the location roll
 * that leads to the encounter. Rows() at the end gives both generators to the shared KindSweep,
 * with extra checks for each.
 */
#include <string>
#include <vector>

#include "encounters/generators.h"
#include "tests/support.h"
#include "tests/sweep.h"

namespace quendrel::testing {
namespace {

// The three numbers are Setting, Street and Light. Setting 0 is the Town and 1 the poor quarter;
// Street 0 is main and 1 lesser; Light is day, evening, then night at 2. By night the street
// doesn't change the beggar's table, so one constant serves.
constexpr Selections kNight{1, 0, 2};
constexpr Selections kLesser{1, 1, 0};
constexpr Selections kMain{1, 0, 0};
// Evening reads the same tables as day. Mixed in among the day's cases, the evening constants
// would expose a table tied to daylight alone.
constexpr Selections kLesserEvening{1, 1, 1};
constexpr Selections kMainEvening{1, 0, 1};

using strings::Contains;
using strings::EndsWith;
using strings::StartsWith;

// A case on the given selections.
TextCase At(const Selections& selections, TextCase c) {
  c.selections = selections;
  return c;
}

// ---------------------------------------------------------------------------------------
// Beggar, thief and urchin. Faces: group size d4, "beggar, thief or urchin" d3 (the
// first figure), "beggar or thief" d2 (the second figure), the table's d20, then the
// row's own dice.

const std::string kBeggarHeading = " Beggar/Theif/Urchin";
const std::string kInDisguise = " is in disguise as some ";
const std::string kCons = " and tries to con the character.";
// The d20 behind these two splits differently on each table: by night mistaken to 14 and right
// from 15, in a lesser street right to 12 and mistaken from 13, in a main street mistaken to 12
// and right from 13.
const std::string kRightly = " recognizes the character";
const std::string kWrongly = " mistakes the character";

// Rows differ in which figure die they read, and cases with two unlike figures show it. Rows 1, 6,
// 7 and 20 use the first, which can be an urchin; the drunken, mugging, mission and ceremony rows
// use the second. So {1, 3, 2, 2}, urchin first and thief second, must write "Thief".
TEST(Beggar, NightTable) {
  // Some rows do their own counting. The muggers are the group size plus 3d4, from 1 + 3 = 4 to 4
  // + 12 = 16; the mission's d10 and the ceremony's 2d10 replace the group size. A count of 1 is
  // written in the singular, without a number.
  const std::vector<TextCase> cases = {
      At(kNight, {"1: one urchin begs and curses", {1, 3, 1, 1}, "Street urchin ", {"curses"}}),
      At(kNight, {"1: a group takes the stem and the s",
                  {3, 2, 1, 1},
                  "3 Thieves ",
                  {"curse"},
                  {"Thief "}}),
      At(kNight,
         {"2: one thief feigns drunkenness", {1, 3, 2, 2}, "Thief ", {"drunk"}, {"Thieves"}}),
      At(kNight, {"5: still the drunken bump, for beggars", {4, 2, 1, 5}, "4 Beggars ", {"drunk"}}),
      At(kNight, {"6: the first figure in disguise",
                  {2, 2, 1, 6, 3},
                  "Thief" + kInDisguise + "Town guardsman" + kCons,
                  {},
                  {"2 "}}),
      At(kNight, {"7: still a disguise, the last disguise word",
                  {1, 3, 2, 7, 20},
                  "Street urchin" + kInDisguise + "God" + kCons}),
      At(kNight, {"8: group size 1 plus 3d4 of 1 makes four muggers",
                  {1, 1, 2, 8, 1, 1, 1},
                  "4 Thieves ",
                  {"mug"}}),
      At(kNight, {"14: group size 4 plus 3d4 of 4 makes sixteen",
                  {4, 3, 1, 14, 4, 4, 4},
                  "16 Beggars ",
                  {"mug"}}),
      At(kNight, {"15: guild trouble, alone", {1, 1, 2, 15}, "Thief ", {"guild"}, {"Thieves"}}),
      At(kNight, {"16: guild trouble, in a group", {2, 1, 1, 16}, "2 Beggars ", {"guild"}}),
      At(kNight, {"17: the mission counts its own d10, not the group",
                  {4, 1, 2, 17, 1},
                  "Thief ",
                  {"mission"},
                  {"4 "}}),
      At(kNight, {"18: ten offer the mission", {1, 1, 2, 18, 10}, "10 Thieves ", {"mission"}}),
      At(kNight, {"19: the ceremony's fewest",
                  {1, 3, 2, 19, 1, 1},
                  "Characters accidentally notice 2 Thieves",
                  {"ceremony.  "}}),
      At(kNight, {"19: the ceremony's most",
                  {1, 3, 1, 19, 10, 10},
                  "Characters accidentally notice 20 Beggars",
                  {"ceremony.  "}}),
      At(kNight, {"20: d20 14 is mistaken", {1, 2, 1, 20, 14}, "Thief" + kWrongly}),
      At(kNight, {"20: d20 15 is right", {3, 3, 1, 20, 15}, "Street urchin" + kRightly}),
  };
  ExpectEncounters(Beggar, kBeggarHeading, cases);
}

// The first figure serves up to row 13 and the second from 14, so {4, 3, 2, 18} must write a
// thief, not an urchin. The ambush ignores the group size: one figure, with 2d6 accomplices, 2 to
// 12, counted at the end of the text.
TEST(Beggar, LesserStreetTable) {
  const std::vector<TextCase> cases = {
      At(kLesser, {"1: begs, alone", {1, 1, 1, 1}, "Beggar ", {"beg"}, {"curse"}}),
      At(kLesserEvening,
         {"5: begs, in a group of urchins", {2, 3, 1, 5}, "2 Street urchins ", {"beg"}}),
      At(kLesser, {"6: jostles, alone", {1, 2, 2, 6}, "Thief ", {"jostles"}, {"Thieves"}}),
      At(kLesser, {"9: jostles, in a group", {4, 2, 1, 9}, "4 Thieves ", {"jostle"}}),
      At(kLesser, {"10: the ambush's fewest accomplices, whatever the group size",
                   {3, 1, 2, 10, 1, 1},
                   "Beggar ",
                   {"alley"},
                   {"3 "},
                   " 2 accomplices."}),
      At(kLesserEvening, {"13: the ambush's most accomplices",
                          {1, 2, 1, 13, 6, 6},
                          "Thief ",
                          {"alley"},
                          {},
                          " 12 accomplices."}),
      At(kLesser, {"14: the second figure in disguise",
                   {1, 3, 2, 14, 15},
                   "Thief" + kInDisguise + "Prostitute" + kCons,
                   {},
                   {"urchin"}}),
      At(kLesser, {"17: still a disguise, the legendary figure",
                   {4, 1, 1, 17, 17},
                   "Beggar" + kInDisguise,
                   {"NPC"},
                   {},
                   kCons}),
      At(kLesser, {"18: guild trouble, always alone", {4, 3, 2, 18}, "Thief ", {"guild"}, {"4 "}}),
      At(kLesserEvening, {"19: still guild trouble", {1, 3, 1, 19}, "Beggar ", {"guild"}}),
      At(kLesser, {"20: d20 12 is right", {1, 1, 2, 20, 12}, "Thief" + kRightly}),
      At(kLesser, {"20: d20 13 is mistaken", {1, 1, 1, 20, 13}, "Beggar" + kWrongly}),
  };
  ExpectEncounters(Beggar, kBeggarHeading, cases);
}

// The figure changes more than once here: the first for rows 1 to 9, the second for 10 and 11, the
// first again for the disguise at 12 to 15, the second from 16.
TEST(Beggar, MainStreetTable) {
  // Begging reads a d6 that trips to 2 and insults from 3, with "he" or "they" to match the group.
  // Accomplices come from a single d10, whose 1 drops the number, and the hirers' 2d6 replaces the
  // group size.
  const std::vector<TextCase> cases = {
      At(kMain, {"1: a collision, always alone", {4, 1, 1, 1}, "Beggar ", {"collides"}, {"4 "}}),
      At(kMainEvening, {"2: still the collision", {1, 3, 1, 2}, "Street urchin ", {"collides"}}),
      At(kMain, {"3: begs alone, d6 2 trips",
                 {1, 2, 1, 3, 2},
                 "Thief begs",
                 {".  If the character gives nothing, he will try to trip"}}),
      At(kMain, {"3: begs alone, d6 3 insults",
                 {1, 1, 1, 3, 3},
                 "Beggar begs",
                 {", he will insult"},
                 {"trip"}}),
      At(kMain, {"5: a group begs, d6 1 trips",
                 {2, 2, 1, 5, 1},
                 "2 Thieves beg",
                 {".  If the character gives nothing, they will try to trip"}}),
      At(kMainEvening, {"5: a group begs, d6 6 insults",
                        {3, 3, 2, 5, 6},
                        "3 Street urchins beg",
                        {", they will insult"},
                        {"trip"}}),
      At(kMain, {"6: jostles, alone", {1, 3, 1, 6}, "Street urchin ", {"jostles"}}),
      At(kMain, {"9: jostles, in a group", {4, 1, 1, 9}, "4 Beggars ", {"jostle"}}),
      At(kMain, {"10: a d10 of 1 is one accomplice, without a number",
                 {3, 1, 2, 10, 1},
                 "Thief ",
                 {"alley"},
                 {"1"},
                 " accomplice."}),
      At(kMain, {"11: a d10 of 2 is counted",
                 {1, 1, 1, 11, 2},
                 "Beggar ",
                 {"alley"},
                 {},
                 " 2 accomplices."}),
      At(kMainEvening,
         {"11: a d10 of 10", {1, 1, 2, 11, 10}, "Thief ", {"alley"}, {}, " 10 accomplices."}),
      At(kMain, {"12: the first figure in disguise",
                 {2, 3, 2, 12, 1},
                 "Street urchin" + kInDisguise + "Barbarian" + kCons}),
      At(kMain,
         {"15: still a disguise", {1, 2, 1, 15, 19}, "Thief" + kInDisguise + "Non human" + kCons}),
      At(kMain,
         {"16: thieves' guild trouble, alone", {1, 3, 1, 16}, "Beggar ", {"thieves' guild"}}),
      At(kMain, {"17: thieves' guild trouble, in a group",
                 {3, 1, 2, 17},
                 "3 Thieves ",
                 {"thieves' guild"}}),
      At(kMain,
         {"18: hirers, the 2d6 at their fewest", {1, 1, 2, 18, 1, 1}, "2 Thieves ", {"hir"}}),
      At(kMain, {"19: hirers, the 2d6 at their most", {1, 1, 1, 19, 6, 6}, "12 Beggars ", {"hir"}}),
      At(kMain, {"20: d20 12 is mistaken", {1, 1, 2, 20, 12}, "Thief" + kWrongly}),
      At(kMainEvening, {"20: d20 13 is right", {1, 1, 1, 20, 13}, "Beggar" + kRightly}),
  };
  ExpectEncounters(Beggar, kBeggarHeading, cases);
}

// Each row of the disguise table, spliced between the fixed joiner and closing clause.
TEST(Beggar, EveryDisguiseWord) {
  // Indexed by the d20 face less 1. The null entry, face 17, stands for a phrase not spelled out
  // here, so only its shape is checked.
  const char* words[] = {
      "Barbarian",  "Warrior",     "Town guardsman", "Slaver",   "Magician", "Government officer",
      "Pilgrim",    "Soldier",     "Aristocrat",     "Slave",    "Worker",   "Priest",
      "Adventurer", "Townsperson", "Prostitute",     "Assassin", nullptr,    "Locally famous NPC",
      "Non human",  "God"};
  for (int face = 1; face <= 20; ++face) {
    SCOPED_TRACE(face);
    const Written written = RunGenerator(Beggar, {1, 2, 1, 12, face}, {.selections = kMain});
    ASSERT_EQ(written.lines.size(), 3u);
    const std::string& text = written.state.EncounterText;
    EXPECT_EQ(written.lines[2], text);
    EXPECT_EQ(written.state.EncounterRoll, 42) << "the heading roll stays as it was";
    // Both ends are asserted, not just expected, since the cut below subtracts their lengths and
    // would be meaningless on another text.
    ASSERT_TRUE(StartsWith(text, "Thief" + kInDisguise)) << text;
    ASSERT_TRUE(EndsWith(text, kCons)) << text;
    // The 5 is the length of "Thief". With "God" the text has 5 + 24 + 3 + 32 = 64 characters, so
    // the cut starts at 29 and takes 64 - 24 - 5 - 32 = 3.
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
    // The night text begs as well as curses, so "begs" alone would let it pass as the lesser
    // street's; "curses" has to be absent too.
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
  // The roll differs between cases because the location tables put the Beggar in different places.
  // If those tables change, new rolls are needed here, while the beggar's own faces can stay.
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
    // After the location roll come group 1, both figures 1 and row 1, which needs no further die
    // on any of the three tables.
    const std::vector<std::string> lines = Click(c.selections, {c.roll, 1, 1, 1, 1});
    ExpectThreeLines(lines, std::to_string(c.roll) + " Beggar/Theif/Urchin");
    // A fatal check inside a helper ends only the helper, so the size is asserted here before
    // lines[2] is read.
    ASSERT_EQ(lines.size(), 3u);
    ExpectTable(lines[2], c.table);
  }

  // On one desk, between two calls, only the radio group moves.
  const Written written = RunGenerator(
      [](Desk& desk) {
        // Three calls at four faces each use up the twelve faces below. The selections change
        // between calls on one desk, so a table remembered from the first call would show in the
        // later texts.
        Beggar(desk);
        desk.selections.Street = 1;
        Beggar(desk);
        desk.selections.Light = 2;
        Beggar(desk);
      },
      {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {.selections = {0, 0, 0}});
  const std::vector<std::string>& lines = written.lines;
  // Each call adds three lines, so the texts stand at 2, 5 and 8, while EncounterText must hold
  // the last one alone.
  ASSERT_EQ(lines.size(), 9u);
  ExpectTable(lines[2], BeggarTable::Main);
  ExpectTable(lines[5], BeggarTable::Lesser);
  ExpectTable(lines[8], BeggarTable::Night);
  EXPECT_EQ(written.state.EncounterText, lines[8]) << "nothing of the calls before survives";
}

// ---------------------------------------------------------------------------------------
// Prostitute. Faces: the main d20, then the follow-on table's d20, then its d10 or d3.

const std::string kProstituteHeading = " Prostitute";
// Starts with the full stop that closes the sentence before it. Without the guard the text ends at
// "house.", and that case also forbids a double space, the mark of a second sentence.
const std::string kFollowed = ".  A guard from her brothel is secretly following her.";
const std::string kAccuses = "A brothel guard claims to know the character and accuses him ";
const std::string kFled = "begs him for help.  ";

// The main die has five branches: an approach on 1 to 8, the guarded girl on 9 to 13, a quarrel on
// 14 to 16, an accusation on 17 to 19 and a flight on 20. Only the guarded girl needs no second
// die.
TEST(Prostitute, MainTableAndFollowOns) {
  // Two branches read a third die. Approaches 15 to 18 draw a d10 that adds the follower on 1 and
  // 2; flights 1 to 10 draw a d3 and add 1, so a 3 gives four guards.
  const std::vector<TextCase> cases = {
      At(kMain,
         {"1 then approach 1: harassed by a bouncer", {1, 1}, "A street-walker", {"bouncer"}}),
      At(kMain, {"approach 7: still the bouncer", {1, 7}, "A street-walker", {"bouncer"}}),
      At(kMain, {"approach 8: a proposition", {8, 8}, "A street-walker", {"propositions"}}),
      At(kMain, {"approach 14: still a proposition", {1, 14}, "A street-walker", {"propositions"}}),
      At(kMain, {"approach 15, d10 1: followed by a guard",
                 {1, 15, 1},
                 "A girl from a brothel",
                 {"moonlighting"},
                 {},
                 kFollowed}),
      At(kMain, {"approach 18, d10 2: still followed",
                 {8, 18, 2},
                 "A girl from a brothel",
                 {"moonlighting"},
                 {},
                 kFollowed}),
      At(kMain, {"approach 15, d10 3: alone",
                 {1, 15, 3},
                 "A girl from a brothel",
                 {"moonlighting"},
                 {"  "},
                 "house."}),
      At(kMain, {"approach 19: exotic tastes", {1, 19}, "A prostitute", {"exotic"}}),
      At(kMain, {"approach 20: still exotic", {1, 20}, "A prostitute", {"exotic"}}),
      At(kMain, {"9: the discreetly guarded girl", {9}, "A young girl touts", {"discreet"}}),
      At(kMain, {"13: still the guarded girl", {13}, "A young girl touts", {"discreet"}}),
      At(kMain, {"14 then quarrel 1: same brothel", {14, 1}, "Prostitutes", {"same brothel"}}),
      At(kMain, {"quarrel 6: still the same brothel", {16, 6}, "Prostitutes", {"same brothel"}}),
      At(kMain, {"quarrel 7: rival brothels", {14, 7}, "Prostitutes", {"rival brothels"}}),
      At(kMain, {"quarrel 11: still rival brothels", {14, 11}, "Prostitutes", {"rival brothels"}}),
      At(kMain, {"quarrel 12: street-walkers like cats", {14, 12}, "Two street-walkers", {"cats"}}),
      At(kMain, {"quarrel 20: still the cats", {16, 20}, "Two street-walkers", {"cats"}}),
      At(kMain, {"17 then accusation 1: mistreating", {17, 1}, kAccuses + "of mistreating"}),
      At(kMain, {"accusation 7: still mistreating", {19, 7}, kAccuses + "of mistreating"}),
      At(kMain, {"accusation 8: stolen", {17, 8}, kAccuses + "of having stolen"}),
      At(kMain, {"accusation 14: still stolen", {17, 14}, kAccuses + "of having stolen"}),
      At(kMain, {"accusation 15: taking away", {17, 15}, kAccuses + "of trying to take"}),
      At(kMain,
         {"19 then accusation 20: still taking away", {19, 20}, kAccuses + "of trying to take"}),
      At(kMain, {"20 then flight 1, d3 1: two guards",
                 {20, 1, 1},
                 "A girl",
                 {kFled + "She"},
                 {},
                 " 2 brothel guards."}),
      At(kMain, {"flight 10, d3 3: four guards",
                 {20, 10, 3},
                 "A girl",
                 {kFled + "She"},
                 {},
                 " 4 brothel guards."}),
      At(kMain, {"flight 11: hysterical", {20, 11}, "A girl", {kFled + "She is hysterical"}}),
      At(kMain, {"flight 16: still hysterical", {20, 16}, "A girl", {kFled + "She is hysterical"}}),
      At(kMain, {"flight 17: the note", {20, 17}, "A girl", {kFled + "She hands him a note"}}),
      At(kMain,
         {"flight 20: still the note", {20, 20}, "A girl", {kFled + "She hands him a note"}}),
  };
  ExpectEncounters(Prostitute, kProstituteHeading, cases);
}

// Reached by a whole click: poor quarter, main street, by day.
TEST(Prostitute, ThroughTheRollCycle) {
  // Rolls 61 and 62 both lead to her, one tried with a short path and one with a long. In {62, 20,
  // 5, 2} the 20 is the flight, 5 the guards, and 2 + 1 = 3 their number.
  const std::vector<std::string> first = Click(kMain, {61, 9});
  ExpectThreeLines(first, "61 Prostitute");
  const std::vector<std::string> last = Click(kMain, {62, 20, 5, 2});
  ExpectThreeLines(last, "62 Prostitute");
  ASSERT_EQ(last.size(), 3u);
  EXPECT_TRUE(EndsWith(last[2], " 3 brothel guards.")) << last[2];
}

// ---------------------------------------------------------------------------------------
// The sweep's rows.

// The selections of the beggar's three tables: night, a lesser street, a main street,
// and the Town's by evening and by night.
const Selections kBeggarTables[] = {kNight, kLesser, kMain, {0, 1, 1}, {0, 0, 2}};

std::vector<sweep::Row> Rows() {
  // A count of 1 never takes the group form; only a group takes the plural stem.
  const auto opensWithFigure = [](std::string text) {
    // The ceremony puts these words before its count. Cutting them off the lambda's own copy lets
    // one opening check serve all rows.
    const std::string notice = "Characters accidentally notice ";
    if (StartsWith(text, notice)) text.erase(0, notice.size());
    std::size_t digits = 0;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    if (digits == 0) {
      return StartsWith(text, "Beggar ") || StartsWith(text, "Thief ") ||
             StartsWith(text, "Street urchin ");
    }
    // The upper limit of 20 is the ceremony's 2d10 at its most; muggers stop at 16, hirers at 12
    // and the mission at 10.
    const int count = std::stoi(text.substr(0, digits));
    const std::string rest = text.substr(digits);
    return count >= 2 && count <= 20 &&
           (StartsWith(rest, " Beggars ") || StartsWith(rest, " Thieves ") ||
            StartsWith(rest, " Street urchins "));
  };
  // The opening check is captured by value, since the row keeps this lambda after Rows() has
  // returned.
  const auto beggar = [opensWithFigure](const sweep::Swept& s) {
    const std::string& text = s.text;
    EXPECT_TRUE(opensWithFigure(text)) << text;
    // Catches a plural made by adding an s to Thief and a singular made by dropping one from
    // Thieves.
    EXPECT_FALSE(Contains(text, "Thiefs") || Contains(text, "Thieve ")) << text;
    // Urchins come only from the first figure.
    if (s["first"] != 3) {
      EXPECT_FALSE(Contains(text, "urchin")) << text;
    }
  };
  // The brothel's guards are 2 to 4.
  const auto prostitute = [](const sweep::Swept& s) {
    const std::string guards = " brothel guards.";
    const std::string& text = s.text;
    if (EndsWith(text, guards)) {
      const std::size_t end = text.size() - guards.size();
      // Searching back from just before " brothel guards." finds the space in front of the number.
      // That leaves "3 brothel guards.", for example, and stoi stops after the 3.
      const int count = std::stoi(text.substr(text.rfind(' ', end - 1) + 1));
      EXPECT_GE(count, 2);
      EXPECT_LE(count, 4);
    }
  };
  // The axes run further than some dice: a follow-on of 20 can meet a d4, d6 or d10, and a last
  // face of 10 a d3. Both rows therefore need a rule for faces the die doesn't have.
  constexpr auto kWrap = PrefixDice::Misfit::Wrap;
  return {
      // Every face of the group size, both figures and the table's d20 on all three
      // tables, with the first follow-on die forced to each face it has.
      {.name = "Beggar",
       .write = Beggar,
       .headings = {"Beggar/Theif/Urchin"},
       .shapes = {"HEP"},
       .axes = {{"table", sweep::Each(0, 4)},
                {"group", sweep::Each(1, 4)},
                {"first", sweep::Each(1, 3)},
                {"second", sweep::Each(1, 2)},
                {"row", sweep::Each(1, 20)},
                {"follow-on", sweep::Each(1, 20)}},
       .forced =
           [](const sweep::Path& p) {
             // The order here is the generator's draw order. The table axis is no die, so it is
             // left out and picks the selections instead. Together the axes make 5 * 4 * 3 * 2 *
             // 20 * 20 = 48,000 paths.
             return std::vector<int>{p["group"], p["first"], p["second"], p["row"], p["follow-on"]};
           },
       .misfit = kWrap,
       .selections = [](const sweep::Path& p) { return kBeggarTables[p["table"]]; },
       .keepsRoll = true,
       .also = beggar},
      // Every face of the main d20 and the follow-on d20, with the last die forced to
      // each face it has.
      {.name = "Prostitute",
       .write = Prostitute,
       .headings = {"Prostitute"},
       .shapes = {"HEP"},
       .axes = {{"row", sweep::Each(1, 20)},
                {"follow-on", sweep::Each(1, 20)},
                {"last", sweep::Each(1, 10)}},
       .misfit = kWrap,
       .keepsRoll = true,
       .also = prostitute},
  };
}

INSTANTIATE_TEST_SUITE_P(Street, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

}  // namespace
}  // namespace quendrel::testing
