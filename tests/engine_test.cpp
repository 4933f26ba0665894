// The encounter desk: dice, the roll cycle, the location tables and the fixed-text kinds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "encounters/generators.h"
#include "encounters/registry.h"
#include "engine/kind_registry.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"
#include "tests/support.h"

namespace quendrel::testing {
namespace {

// Throws on an unknown name, so a misspelt table in a test shows up as an error of its own. The
// reference points into what LocationTables() gives and holds only as long as that storage does.
const LocationTable& TableNamed(std::string_view name) {
  for (const LocationTable& table : LocationTables()) {
    if (table.name == name) return table;
  }
  throw std::invalid_argument("no such table");
}

// Find answers null for a roll its table does not hold. Throwing here lets the tests below compare
// kinds without checking a pointer first.
Kind KindAt(std::string_view table, int roll) {
  const KindRange* range = TableNamed(table).Find(roll);
  if (range == nullptr) throw std::invalid_argument("roll outside the table");
  return range->kind;
}

// --- Dice -------------------------------------------------------------------------

TEST(SeededDice, SameSeedGivesTheSameFacesOnEveryPlatform) {
  // Pinned faces: a change of engine or reduction would change every stored seed's
  // encounters, so it must show up here.
  SeededDice dice(42);
  std::vector<int> faces;
  // Draw counts from 0, so 1 is added to get the face. All eight dice read one stream, so the
  // order of the sizes matters as much as the seed: swapping two of them would move the faces.
  for (int n : {100, 20, 6, 2, 1000000, 3, 100, 100}) faces.push_back(dice.Draw(n, "") + 1);
  EXPECT_EQ(faces, (std::vector<int>{76, 13, 5, 1, 903269, 1, 58, 38}));
}

// Three times 1431655766 is 4294967298, two more than 2^32. Only two whole copies of the die fit
// in a 32-bit range, and the 1431655764 values left over are the third that has to be rejected.
TEST(SeededDice, RejectsTheValuesThatWouldBiasALargeDie) {
  // A d1431655766 rejects about a third of the raw values. The fourth draw here is one
  // of them: without the rejection step it would give 195095574 and every face after it
  // would move up one place.
  SeededDice dice(42);
  std::vector<int> faces;
  for (int i = 0; i < 6; ++i) faces.push_back(dice.Draw(1431655766, "") + 1);
  EXPECT_EQ(faces, (std::vector<int>{1081122773, 914872980, 1076813014, 1293170224, 134673441,
                                     822586889}));
}

TEST(SeededDice, StaysInsideEveryDie) {
  SeededDice dice(7);
  // The list holds both ends: a d1, whose only value is 0, and the largest int, where a sum or
  // product in int would overflow.
  for (int n : {1, 2, 3, 6, 100, 136, 2147483647}) {
    for (int i = 0; i < 2000; ++i) {
      const int value = dice.Draw(n, "");
      // ASSERT leaves the test at the first bad value; EXPECT could print up to 14000 failures.
      ASSERT_GE(value, 0);
      ASSERT_LT(value, n);
    }
  }
  // A die without sides has no value in range, so the draw must be refused and not reduced by
  // zero.
  EXPECT_THROW(dice.Draw(0, ""), std::invalid_argument);
}

// The standard deviation of one count is about 91 (the root of 60000 * 1/6 * 5/6), so 400 is more
// than four of them. The seed is fixed, so the result is the same on each run.
TEST(SeededDice, FacesAreEvenlySpread) {
  // A d6 thrown 60000 times: each face within 4% of its expected 10000.
  SeededDice dice(2026);
  std::array<int, 6> counts{};
  // The value from 0 to 5 is the index itself; adding 1 as for a face would run past the array on
  // a six.
  for (int i = 0; i < 60000; ++i) ++counts[static_cast<std::size_t>(dice.Draw(6, ""))];
  for (int count : counts) EXPECT_NEAR(count, 10000, 400);
}

// A script holds faces from 1, while Draw answers from 0: the scripted 3 comes back as 2. The
// messages count draws from 1, so the 9 is named as draw 2.
TEST(ScriptedDice, SaysWhereTheScriptStopsFitting) {
  ScriptedDice dice({3, 9});
  EXPECT_EQ(dice.Draw(6, ""), 2);
  try {
    dice.Draw(6, "");
    FAIL() << "a face above the die must not pass";
  } catch (const DiceScriptError& error) {
    EXPECT_STREQ(error.what(), "draw 2 is a d6, but the script gives 9");
  }
  ScriptedDice empty({});
  try {
    empty.Draw(20, "");
    FAIL() << "an empty script must not give a face";
  } catch (const DiceScriptError& error) {
    EXPECT_STREQ(error.what(), "the dice script ran out at draw 1 (a d20)");
  }
  // Let through, a scripted 0 would come back from Draw as -1.
  ScriptedDice zero({0});
  EXPECT_THROW(zero.Draw(4, ""), DiceScriptError);
}

// The recorder sits between the desk and the script and passes each draw on. Both desk.d and the
// record hold the face from 1, so the scripted 45 and 6 appear unchanged in both.
TEST(RecordingDice, KeepsEveryDrawWithWhatItWasFor) {
  ScriptedDice script({45, 6});
  RecordingDice recorder(script);
  Desk desk(recorder);
  EXPECT_EQ(desk.d(100, "location table"), 45);
  EXPECT_EQ(desk.d(20, "townsperson kind"), 6);
  ASSERT_EQ(recorder.Draws().size(), 2u);
  EXPECT_EQ(recorder.Draws()[1].sides, 20);
  EXPECT_EQ(recorder.Draws()[1].face, 6);
  EXPECT_EQ(recorder.Draws()[1].what, "townsperson kind");
}

// --- Roll cycle -------------------------------------------------------------------

TEST(RollCycle, ClearsEmptiesRollsThenLetsTheKindWrite) {
  ScriptedDice dice({100});
  RecordingDice recorder(dice);
  Desk desk(recorder);
  // This line and the text below are leftovers for the cycle to clear. If the line stayed, the
  // front line checked at the end would be this one and not the heading.
  desk.Line("typed by the game master");
  desk.EncounterText = "left from the last click";
  // Default selections mean setting 1, street 0 and light 0, which is why the table is PoorMainDay
  // and not one of the Town's.
  const RollOutcome outcome = RollCycle(desk, Selections{}, Kinds());
  ASSERT_NE(outcome.table, nullptr);
  EXPECT_EQ(outcome.table->name, "PoorMainDay");
  EXPECT_EQ(outcome.kind->name, "Special");
  EXPECT_EQ(desk.EncounterRoll, 100);
  // The d100 is the only draw: the kind found at 100 writes fixed text and rolls nothing.
  ASSERT_EQ(recorder.Draws().size(), 1u);
  EXPECT_EQ(recorder.Draws()[0].sides, 100);
  EXPECT_EQ(desk.lines.front(), "100 Special");
}

// The three numbers are setting (0 to 3), street (0 to 1) and light (0 to 2). A bad one still
// costs the d100 and still clears the old lines and text, but no kind gets to write. The street is
// checked even for the Town, whose tables do not depend on it.
TEST(RollCycle, SelectionOutsideItsItemsChoosesNoTableAfterTheRoll) {
  struct Case {
    Selections selections;
    const char* why;
  };
  const Case cases[] = {
      {{-1, 0, 0}, "setting below"},
      {{4, 0, 0}, "setting above"},
      {{1, -1, 0}, "street below"},
      {{2, 2, 0}, "street above"},
      {{0, 2, 0}, "street above, even in the Town"},
      {{3, 0, -1}, "light below"},
      {{1, 1, 3}, "light above"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ScriptedDice dice({55});
    Desk desk(dice);
    desk.Line("old");
    desk.EncounterText = "old";
    const RollOutcome outcome = RollCycle(desk, c.selections, Kinds());
    EXPECT_EQ(outcome.table, nullptr);
    EXPECT_TRUE(desk.lines.empty());
    EXPECT_TRUE(desk.EncounterText.empty());
    EXPECT_EQ(desk.EncounterRoll, 55);
    // One draw used shows that the d100 was rolled and that no generator ran after it.
    EXPECT_EQ(dice.Used(), 1u);
  }
}

// The expected name is built from the selection's own numbers: {2, 1, 0} gives "Merchant" +
// "Lesser" + "Day". The order of the three arrays must therefore follow the order of the selection
// values.
TEST(RollCycle, EverySelectionReachesItsOwnTable) {
  const char* settings[] = {"Town", "Poor", "Merchant", "Wealthy"};
  const char* streets[] = {"Main", "Lesser"};
  const char* lights[] = {"Day", "Evening", "Night"};
  for (const Selections& selections : AllSelections()) {
    std::string expected = settings[selections.Setting];
    // The Town ignores the street.
    if (selections.Setting != 0) expected += streets[selections.Street];
    expected += lights[selections.Light];
    const LocationTable* table = ChooseTable(selections);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->name, expected);
  }
}

TEST(RollCycle, TwoClicksNeverShowTheFirstClicksLines) {
  // The first click takes the 100 and, being Special, nothing more. The 7 is the second click's
  // d100, and the ones feed whatever the warrior rolls. Ones left over do no harm, since the test
  // does not ask for the script to be used up.
  ScriptedDice dice({100, 7, 1, 1, 1, 1, 1, 1, 1});
  Desk desk(dice);
  RollCycle(desk, {0, 0, 2}, Kinds());
  RollCycle(desk, {1, 1, 0}, Kinds());  // PoorLesserDay 7 is a warrior
  ASSERT_FALSE(desk.lines.empty());
  EXPECT_EQ(desk.lines.front(), "7 Warrior");
  for (const std::string& line : desk.lines) EXPECT_EQ(line.find("Special"), std::string::npos);
}

TEST(Lines, ClearingKeepsTheStorageAndANewLineComesEmpty) {
  Lines lines;
  lines.New() = "a first line long enough to be kept on the heap";
  lines.New() = "second";
  // Read only after both lines exist, so that anything the second New moves has already moved. The
  // text is long so that this points to heap storage, which is what must survive the clear.
  const char* storage = lines[0].data();
  lines.Clear();
  EXPECT_TRUE(lines.empty());
  std::string& reused = lines.New();
  EXPECT_TRUE(reused.empty());
  EXPECT_EQ(reused.data(), storage);
  reused = "again";
  // Only the lines written since the clear are shown, whatever lies behind them.
  EXPECT_EQ(lines, (std::vector<std::string>{"again"}));
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
            std::vector<std::string>{"again"});
  EXPECT_EQ(lines.back(), "again");
}

// Lines of an earlier click lie behind an emptied area: the ends of an empty area are
// refused, not read, in every build.
TEST(Lines, TheEndsOfAnEmptyAreaThrowRatherThanShowOldLines) {
  Lines lines;
  EXPECT_THROW(lines.back(), std::out_of_range);
  EXPECT_THROW(lines.front(), std::out_of_range);
  lines.New() = "first";
  lines.New() = "last";
  EXPECT_EQ(lines.front(), "first");
  EXPECT_EQ(lines.back(), "last");
  lines.Clear();
  EXPECT_THROW(lines.back(), std::out_of_range);
  EXPECT_THROW(lines.front(), std::out_of_range);
}

// The cycle clears the four old lines before the generator runs, then lets the exception through
// without clearing again. What remains is exactly what the generator wrote before it failed.
TEST(RollCycle, AGeneratorThatThrowsLeavesTheLinesItWrote) {
  ScriptedDice dice({50});
  Desk desk(dice);
  for (const char* line : {"one", "two", "three", "four"}) desk.Line(line);
  // A copy, so that replacing the operations touches this test alone.
  KindRegistry kinds = Kinds();
  // Each entry is replaced, so the test does not depend on which kind a roll of 50 finds.
  for (KindEntry& entry : kinds) {
    entry.write = [](Desk& d) {
      d.Line("written before the fault");
      throw std::runtime_error("fault");
    };
  }
  EXPECT_THROW(RollCycle(desk, {1, 0, 0}, kinds), std::runtime_error);
  EXPECT_EQ(desk.lines, (std::vector<std::string>{"written before the fault"}));
}

// --- Tables, dice values, nouns --------------------------------------------------------

constexpr auto kWeather = TextTable("weather", 6)({{3, "rain"}, {5, "fog"}, {6, "hail"}});

// Each row of kWeather gives the highest face it covers: 1 to 3 is rain, 4 and 5 fog, 6 hail. The
// script's 4 therefore gives fog and its 6 hail. Pick takes a face already known and needs none
// from the script, which is empty by then.
TEST(Desk, RollGivesTheRowAndTheFaceAndPickReadsAnEarlierFace) {
  ScriptedDesk scripted({4, 6});
  EXPECT_EQ(scripted.desk.Roll(kWeather), "fog");
  const Rolled<std::string_view> rolled = scripted.desk.RollFace(kWeather);
  EXPECT_EQ(rolled.face, 6);
  EXPECT_EQ(rolled.value, "hail");
  EXPECT_EQ(scripted.desk.Pick(kWeather, 3), "rain");
  // A face the table has no row for names the table, for the window's fault message.
  EXPECT_THROW(
      {
        try {
          // The inner catch checks the message and throws the same exception on, so that
          // EXPECT_THROW can check its type as well.
          scripted.desk.Pick(kWeather, 7);
        } catch (const std::out_of_range& fault) {
          EXPECT_STREQ(fault.what(), "face 7 is not on the d6 of table \"weather\"");
          throw;
        }
      },
      std::out_of_range);
  // Zero needs a check of its own: a search for the first row whose upper face is not below it
  // would answer rain.
  EXPECT_THROW(scripted.desk.Pick(kWeather, 0), std::out_of_range);
}

// A row that may lead on: the follow-on keeps its face where it says, and the table
// rolled with a register keeps it there.
struct Lead {
  std::string_view text;
  // Empty unless the row sets it, and an empty follow-on tests false. That is how a caller tells a
  // row that stands alone from one that leads on.
  FollowOn<std::string_view> then = {};
};
// Face 1 ends there. Face 2 leads to the weather table, whose face goes to Roll3 through the
// member pointer held in the row.
constexpr auto kLeads =
    MakeTable<Lead>("lead", 2)({{1, {"alone"}}, {2, {"then ", {kWeather, &Desk::Roll3}}}});

// The 2 picks the leading row and is kept in Roll1; the 5 is rolled on the weather table, gives
// fog and is kept in Roll3; the 1 picks the row without a follow-on and overwrites Roll1.
TEST(Desk, AFollowOnIsRolledOnlyWhereTheRowHasOneAndKeepsItsFace) {
  ScriptedDesk scripted({2, 5, 1});
  Desk& desk = scripted.desk;
  const Lead& lead = desk.Roll(kLeads, desk.Roll1);
  EXPECT_EQ(desk.Roll1, 2);
  ASSERT_TRUE(lead.then);
  EXPECT_EQ(desk.Roll(lead.then), "fog");
  EXPECT_EQ(desk.Roll3, 5);
  const Lead& alone = desk.Roll(kLeads, desk.Roll1);
  EXPECT_EQ(desk.Roll1, 1);
  EXPECT_FALSE(alone.then);
  // Rolling an empty follow-on is an error and not an empty text, so callers must test it first.
  EXPECT_THROW(desk.Roll(alone.then), std::logic_error);
  EXPECT_TRUE(scripted.Done());
}

TEST(Desk, ScratchTextsComeEmptyNestAndKeepTheirStorage) {
  ScriptedDesk scripted({});
  Desk& desk = scripted.desk;
  // Kept outside the block for its address alone. It is compared after the lease has ended, never
  // read through.
  const char* outerStorage = nullptr;
  {
    Scratch outer(desk);
    outer.text() = "an outer part long enough to live on the heap";
    outerStorage = outer.text().data();
    {
      // A lease lasts as long as its Scratch object, so the inner one ends first. Taking it must
      // neither empty nor replace the text the outer one still holds.
      Scratch inner(desk);
      EXPECT_TRUE(inner.text().empty());
      inner.text() = "inner";
      EXPECT_EQ(outer.text(), "an outer part long enough to live on the heap");
    }
    EXPECT_EQ(outer.text(), "an outer part long enough to live on the heap");
  }
  // The next lease gets the first text back, emptied, with the storage it grew.
  Scratch again(desk);
  EXPECT_TRUE(again.text().empty());
  EXPECT_EQ(again.text().data(), outerStorage);
}

TEST(Desk, AppendToldKeepsTheTextATellerWouldEmpty) {
  ScriptedDesk scripted({3});
  Desk& desk = scripted.desk;
  std::string text = "The count: ";
  AppendTold(desk, text, [](Desk& d, std::string& target) {
    // If the target were the caller's text itself, this would wipe "The count: ". The teller has
    // to work on a text apart, which is appended once it is done.
    target.clear();
    Append(target, d.d(6, "count"), '.');
  });
  EXPECT_EQ(text, "The count: 3.");
  EXPECT_TRUE(scripted.Done());
}

// The fields are count, sides, a fixed addition and the name. 2d6 reads 2 and 5 for 7, the single
// d6 reads 1, and the d4 reads 3 and adds 1 for 4. That makes four records, since each die is
// drawn singly under its value's name.
TEST(Desk, DiceValuesRollOneDieAtATimeInDrawOrder) {
  ScriptedDice script({2, 5, 1, 3});
  RecordingDice dice(script);
  Desk desk(dice);
  constexpr Dice k2d6{2, 6, 0, "hirers"};
  constexpr Dice kD4Plus1{1, 4, 1, "minutes"};
  EXPECT_EQ(desk.Roll(k2d6), 7);
  EXPECT_EQ(desk.Roll(Dice{1, 6, 0, "one"}), 1);
  EXPECT_EQ(desk.Roll(kD4Plus1), 4);
  ASSERT_EQ(dice.Draws().size(), 4u);
  EXPECT_EQ(dice.Draws()[0].face, 2);
  EXPECT_EQ(dice.Draws()[1].face, 5);
  EXPECT_EQ(dice.Draws()[1].what, "hirers");
}

TEST(Append, ASentenceIsWrittenInTheOrderItIsRead) {
  constexpr Forms kGuard{"guard", "guards"};
  constexpr Forms kSame{"sheep"};
  // Starts from a text that is not empty, so each check also shows that Append adds to what is
  // there.
  const auto text = [](const auto&... pieces) {
    std::string written = "with ";
    Append(written, pieces...);
    return written;
  };
  EXPECT_EQ(text("of ", 3 * 7, " extra points", '.'), "with of 21 extra points.");
  // No separator is put between pieces, so a, 0, -5, 1000 and 123456789 run together. Spaces must
  // come from the pieces themselves.
  EXPECT_EQ(text(std::string_view("a"), 0, -5, 1000, 123456789), "with a0-51000123456789");
  EXPECT_EQ(text(Counted{1, kGuard}), "with 1 guard");
  EXPECT_EQ(text(Counted{3, kGuard}, " are off duty"), "with 3 guards are off duty");
  EXPECT_EQ(text(Counted{4, kSame}), "with 4 sheep");
  // GroupOf drops the number at one, where Counted keeps it. Zero is written with its digit and
  // the plural.
  EXPECT_EQ(text(GroupOf{1, kGuard}), "with guard");
  EXPECT_EQ(text(GroupOf{2, kGuard}), "with 2 guards");
  EXPECT_EQ(text(GroupOf{0, kGuard}), "with 0 guards");
  // Group takes the count, the whole text for one, then what goes before and after the number. At
  // one, the number and both its surrounding parts are left out, so the text for one must be
  // complete in itself.
  const auto fight = [&](int others) {
    return text(Group{others, "another priest.", "", " other priests."});
  };
  EXPECT_EQ(fight(1), "with another priest.");
  EXPECT_EQ(fight(4), "with 4 other priests.");
  EXPECT_EQ(text(Group{12, "one.", "opener ", " tail"}), "with opener 12 tail");
}

// Only a count of exactly 1 takes the singular, so zero reads "0 guards".
TEST(Forms, AgreeWithACountOrAPluralFlag) {
  constexpr Forms kGuard{"guard", "guards"};
  EXPECT_EQ(kGuard.For(1), "guard");
  EXPECT_EQ(kGuard.For(0), "guards");
  EXPECT_EQ(kGuard.For(2), "guards");
  EXPECT_EQ(kGuard.ForMany(false), "guard");
  EXPECT_EQ(kGuard.ForMany(true), "guards");
}

// A form keeps its size in 16 bits: the longest fits whole, a longer one is refused
// rather than cut (in a table, built at compile time, it does not compile).
TEST(Forms, KeepTheirWholeTextOrRefuseIt) {
  // 65535 is the largest number 16 bits hold. One more would wrap to 0, and a form cut that way
  // would come out empty.
  const std::string longest(65535, 'a');
  const std::string over(65536, 'a');
  EXPECT_EQ(Forms(longest, "b").One(), longest);
  EXPECT_EQ(Forms("b", longest).Many(), longest);
  EXPECT_THROW(Forms(over, "b"), std::length_error);
  EXPECT_THROW(Forms("b", over), std::length_error);
  EXPECT_EQ(Forms().For(1), "");
}

TEST(Numbers, AreAppendedInDecimalWithoutPadding) {
  // The values lie on both sides of each change in length up to four digits, such as 99 and 100,
  // and at the ends of int. The lowest int is written as a subtraction because 2147483648 does not
  // fit an int, and it is also the one value whose sign cannot be flipped within int.
  for (const auto& [number, text] :
       std::vector<std::pair<int, std::string>>{{0, "0"},
                                                {7, "7"},
                                                {10, "10"},
                                                {99, "99"},
                                                {100, "100"},
                                                {305, "305"},
                                                {999, "999"},
                                                {1000, "1000"},
                                                {-32, "-32"},
                                                {2147483647, "2147483647"},
                                                {-2147483647 - 1, "-2147483648"}}) {
    std::string built = "$";
    AppendNumber(built, number);
    EXPECT_EQ(built, "$" + text);
  }
}

// A number of any width is written whole: none is cut down to an int on the way.
TEST(Numbers, EveryIntegerTypeWritesItsWholeValue) {
  // The auto parameter keeps the number's own type up to Append; an int parameter would narrow it
  // before the code under test saw it.
  const auto written = [](auto number) {
    std::string text;
    Append(text, number);
    return text;
  };
  // The widths of long and size_t differ between platforms: the library's own decimal
  // text is the measure there.
  const auto decimal = [](auto number) { return std::to_string(number); };
  using std::numeric_limits;
  struct Case {
    std::string written;
    std::string expected;
  };
  // The one-byte types must come out as numbers, although a plain char such as '.' is appended as
  // a character. 5000000000 is above 32 bits: cut down, it would read 705032704. 3000000000 still
  // fits a 32-bit size_t but not an int.
  for (const auto& [got, expected] : std::vector<Case>{
           {written(numeric_limits<signed char>::min()), "-128"},
           {written(numeric_limits<signed char>::max()), "127"},
           {written(numeric_limits<unsigned char>::max()), "255"},
           {written(numeric_limits<short>::min()), "-32768"},
           {written(numeric_limits<short>::max()), "32767"},
           {written(numeric_limits<unsigned short>::max()), "65535"},
           {written(numeric_limits<int>::min()), "-2147483648"},
           {written(numeric_limits<int>::max()), "2147483647"},
           {written(numeric_limits<unsigned>::max()), "4294967295"},
           {written(numeric_limits<long>::min()), decimal(numeric_limits<long>::min())},
           {written(numeric_limits<long>::max()), decimal(numeric_limits<long>::max())},
           {written(numeric_limits<unsigned long>::max()),
            decimal(numeric_limits<unsigned long>::max())},
           {written(numeric_limits<long long>::min()), "-9223372036854775808"},
           {written(numeric_limits<long long>::max()), "9223372036854775807"},
           {written(numeric_limits<unsigned long long>::max()), "18446744073709551615"},
           {written(std::uint64_t{5000000000}), "5000000000"},
           {written(std::size_t{3000000000}), "3000000000"},
           {written(std::int64_t{-5000000000}), "-5000000000"},
           {written(std::uint8_t{0}), "0"},
           {written(std::uint16_t{999}), "999"},
           {written(std::uint32_t{1000}), "1000"},
       }) {
    EXPECT_EQ(got, expected);
  }
}

// --- Location tables --------------------------------------------------------------

// That the ranges cover the d100 in kind order is checked where the tables are built;
// here, that the index every click reads finds the range that holds each roll.
TEST(LocationTables, EveryRollFindsTheRangeThatHoldsIt) {
  // Three lights for the Town, which has no streets, plus three other settings with two streets
  // and three lights each: 3 + 18 = 21.
  ASSERT_EQ(LocationTables().size(), 21u);
  for (const LocationTable& table : LocationTables()) {
    SCOPED_TRACE(std::string(table.name));
    for (int roll = 1; roll <= 100; ++roll) {
      const KindRange* range = table.Find(roll);
      ASSERT_NE(range, nullptr) << roll;
      // The pointer must lie in this table's own ranges. A range of another table could hold the
      // same roll and pass the next check.
      EXPECT_TRUE(range >= table.ranges.data() && range < table.ranges.data() + table.ranges.size())
          << roll;
      EXPECT_TRUE(range->from <= roll && roll <= range->to) << roll;
    }
    // -1 and 0 lie below the d100, 101 just above it and 1000 far above; each must give null and
    // not a read past the index.
    for (int outside : {-1, 0, 101, 1000}) EXPECT_EQ(table.Find(outside), nullptr) << outside;
    EXPECT_EQ(KindAt(table.name, 1), Kind::Already);
    EXPECT_EQ(KindAt(table.name, 100), Kind::Special);
  }
}

TEST(LocationTables, TheRollsThatMarkEachPlace) {
  struct Case {
    const char* table;
    int roll;
    Kind kind;
  };
  // Roll 60 in the Town gives a different kind at each light, so a mix-up of the three tables
  // would show. Rolls 80 and 81 stand on either side of a border between two ranges.
  const Case cases[] = {
      {"TownDay", 60, Kind::Major},
      {"TownEvening", 60, Kind::Non_human},
      {"TownNight", 60, Kind::No_encounter},
      {"PoorMainDay", 45, Kind::Townsperson},
      {"WealthyLesserNight", 2, Kind::Town},
      {"WealthyLesserNight", 16, Kind::Town},
      {"WealthyLesserDay", 80, Kind::God},
      {"WealthyLesserDay", 81, Kind::No_encounter},
      {"WealthyLesserDay", 82, Kind::No_encounter},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KindAt(c.table, c.roll), c.kind) << c.table << " " << c.roll;
  }
}

TEST(LocationTables, KindsEachPlaceLeavesOut) {
  // A kind that a place leaves out has no range in its table at all, so looking through the ranges
  // is enough.
  auto uses = [](std::string_view name, Kind kind) {
    const auto& ranges = TableNamed(name).ranges;
    return std::any_of(ranges.begin(), ranges.end(),
                       [kind](const KindRange& range) { return range.kind == kind; });
  };
  EXPECT_FALSE(uses("MerchantMainDay", Kind::No_encounter));
  EXPECT_FALSE(uses("WealthyMainDay", Kind::No_encounter));
  EXPECT_FALSE(uses("WealthyLesserNight", Kind::Townsperson));
  for (const char* name : {"PoorLesserEvening", "PoorLesserNight"}) {
    EXPECT_FALSE(uses(name, Kind::Town)) << name;
    EXPECT_FALSE(uses(name, Kind::Priest)) << name;
  }
  // As many ranges as kinds: with the ranges in kind order, this table leaves none out.
  EXPECT_EQ(TableNamed("PoorMainDay").ranges.size(), kKindCount);
}

// The registry's kind order is checked where it is built.
TEST(Kinds, EveryKindHasAnOperationAndANameOfItsOwn) {
  // A set keeps equal names once, so a name used twice would leave it smaller than kKindCount.
  std::set<std::string_view> names;
  for (const KindEntry& entry : Kinds()) {
    EXPECT_NE(entry.write, nullptr) << entry.name;
    names.insert(entry.name);
  }
  EXPECT_EQ(names.size(), kKindCount);
}

TEST(Kinds, AValueThatIsNoKindHasNoEntry) {
  EXPECT_EQ(EntryOf(Kinds(), Kind::Special).name, "Special");
  // kCount is the number of kinds and so one past the last; the -1 below tries the other side.
  // Both must be refused before they serve as an index.
  EXPECT_THROW(EntryOf(Kinds(), Kind::kCount), std::out_of_range);
  EXPECT_THROW(EntryOf(Kinds(), static_cast<Kind>(-1)), std::out_of_range);
}

// Every kind of every table writes its heading first: the click's roll in digits,
// then its literal, which begins with a space.
TEST(Kinds, EveryRollOfEveryTableStartsWithItsHeading) {
  for (const Selections& selections : AllSelections()) {
    for (int roll = 1; roll <= 100; ++roll) {
      // The given roll is the d100, and the seed supplies what the kind draws after it. With light
      // at most 2, roll * 31 + light differs for each pair of roll and light; the setting and
      // street do not enter into it.
      PrefixDice dice({roll}, static_cast<std::uint64_t>(roll * 31 + selections.Light));
      Desk desk(dice);
      const RollOutcome outcome = RollCycle(desk, selections, Kinds());
      ASSERT_FALSE(desk.lines.empty());
      const std::string prefix = std::to_string(roll) + " ";
      // Searching backwards from position 0 can match only at the very start, so this is a test
      // for the prefix. The space in it keeps a roll of 7 from matching a heading that begins with
      // 77.
      EXPECT_EQ(desk.lines.front().rfind(prefix, 0), 0u) << desk.lines.front();
      // The aristocrat's rank line and some of his situations keep the space their
      // fragment ends with; no other kind leaves one.
      if (outcome.kind->kind == Kind::Aristocrat) continue;
      for (const std::string& line : desk.lines) {
        // The empty check must come first: back() on an empty string is undefined, and empty lines
        // do occur, as below the headings.
        EXPECT_TRUE(line.empty() || line.back() != ' ') << line;
      }
    }
  }
}

// --- Fixed-text kinds -------------------------------------------------------------

TEST(FixedText, WritesHeadingEmptyLineAndItsParagraphDrawingNothing) {
  struct Case {
    void (*write)(Desk&);
    int roll;
    const char* heading;
  };
  const Case cases[] = {
      {Special, 100, "100 Special"},
      {No_encounter, 7, "7 No Encounter"},  // a roll below 10 is one digit
      {Major, 66, "66 Major Personage"},
      {Local, 67, "67 Local Character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heading);
    // With an empty script any draw would throw, so a kind that began to roll dice would fail here
    // at once.
    ScriptedDesk scripted({});
    // The generator is called without the roll cycle, which otherwise sets the roll. The stale
    // text below must be replaced by the paragraph, not added to.
    scripted.desk.EncounterRoll = c.roll;
    scripted.desk.EncounterText = "stale text";
    c.write(scripted.desk);
    ExpectThreeLines(scripted.desk.lines, c.heading);
    EXPECT_EQ(scripted.desk.EncounterText, scripted.desk.lines[2]);
    EXPECT_EQ(scripted.dice.Used(), 0u);
  }
}

TEST(FixedText, ALongParagraphIsStillOneLine) {
  // 67 is the d100 and the only face supplied.
  const std::vector<std::string> lines = Click({1, 0, 0}, {67});
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_GT(lines[2].size(), 100u);
  // Counting lines would not notice a line break inside the paragraph, since it would still be one
  // string.
  EXPECT_EQ(lines[2].find('\n'), std::string::npos);
}

}  // namespace
}  // namespace quendrel::testing
