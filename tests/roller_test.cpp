// quendrel-roll as scripts call it: options, output forms, dice scripts and errors.
#include "cli/roller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "record/seed.h"
#include "tests/roller_support.h"

namespace quendrel::testing {
namespace {

// One face is enough: the d100 picks the kind, and this special encounter throws nothing more. The
// output is a heading, an empty line and the text.
TEST(Roller, ScriptedSpecialInTownDayIsExactlyItsThreeLines) {
  const Result r = Roll({"--setting", "town", "--light", "day", "--dice", "100"});
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "100 Special");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2],
            "Secret police step out of the crowd and detain the characters for questioning.");
}

TEST(Roller, JsonRecordNamesPlaceTableRollKindLinesAndDraws) {
  const Result r = Roll({"--setting", "town", "--light", "day", "--dice", "100", "--json"});
  ASSERT_EQ(r.code, kExitOk);
  // Searched in the raw text, so that the form without spaces is fixed too; parsing would hide it.
  // The pair is the die's sides and then its face.
  EXPECT_NE(r.out.find("\"draws\":[[100,100]]"), std::string::npos) << r.out;
  const auto record = nlohmann::json::parse(r.out);
  EXPECT_EQ(record["setting"], "town");
  // No --street was given, so this is the default, written out in the record all the same.
  EXPECT_EQ(record["street"], "main");
  EXPECT_EQ(record["light"], "day");
  EXPECT_EQ(record["table"], "TownDay");
  EXPECT_EQ(record["roll"], 100);
  EXPECT_EQ(record["kind"], "Special");
  EXPECT_EQ(record["lines"].size(), 3u);
  // One draw was made, so there is one entry telling what it was for.
  EXPECT_EQ(record["what"], nlohmann::json::array({"location table"}));
  EXPECT_FALSE(record.contains("seed")) << "a scripted run has no seed";
}

// Indexes count from 0 in the order the error messages list the names: 3 is wealthy, 1 is lesser,
// 2 is night. The capital in "Wealthy" shows that case does not matter.
TEST(Roller, SelectionsByNameOrIndexAreTheSame) {
  const Result byName = Roll({"--setting", "Wealthy", "--street", "lesser", "--light", "night",
                              "--dice", "100", "--json"});
  const Result byIndex =
      Roll({"--setting", "3", "--street", "1", "--light", "2", "--dice", "100", "--json"});
  EXPECT_EQ(byName.out, byIndex.out);
  EXPECT_EQ(nlohmann::json::parse(byName.out)["table"], "WealthyLesserNight");
}

// The first encounter spends the 100 and the second goes on with the 66. Seven lines are three for
// each encounter and one "---" between them, with none after the last.
TEST(Roller, DiceScriptCarriesOnAcrossEncounters) {
  const Result r = Roll({"--dice", "100,66", "--count", "2"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const auto lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "100 Special");
  EXPECT_EQ(lines[3], "---");
  EXPECT_EQ(lines[4], "66 Major Personage");
}

TEST(Roller, UsageErrorsExitTwoAndRollNothing) {
  struct Case {
    std::vector<std::string> args;
    // A telling part of the message, searched for anywhere in stderr; the start and the closing
    // hint are the same for each case and are checked in the loop.
    const char* message;
  };
  // Numbers are tried just outside their limits: 0 and 1000000000001 for --count, and 2^64 for
  // --seed. A count too long for 64 bits still gets the message about the range. A value such as
  // -5 is read as a number, while --json after --seed means that the value is missing.
  const Case cases[] = {
      {{"--bogus"}, "there is no option --bogus"},
      {{"--bogus=3", "--json"}, "there is no option --bogus"},
      {{"5"}, "'5' is neither an option nor the value of one"},
      {{"--count", "3", "4"}, "'4' is neither an option nor the value of one"},
      {{"--count", "1", "--count", "2"}, "--count is given 2 times; give it once"},
      {{"--kind"}, "--kind needs a value: the name of a kind"},
      {{"--seed", "--json"}, "--seed needs a value: a number"},
      {{"--dice="}, "--dice needs a value: die faces"},
      {{"--dice-file"}, "--dice-file needs a value: a file name, or - for standard input"},
      {{"--setting", "castle"}, "--setting must be one of town, poor, merchant, wealthy or 0-3"},
      {{"--street", "2"}, "--street must be one of main, lesser or 0-1, not '2'"},
      {{"--light", "dusk"}, "--light must be one of day, evening, night or 0-2"},
      {{"--count", "0"}, "--count must be from 1 to 1000000000000, not 0"},
      {{"--count", "1000000000001"}, "--count must be from 1 to 1000000000000, not 1000000000001"},
      {{"--count", "99999999999999999999999"}, "--count must be from 1 to 1000000000000"},
      {{"--count", "abc"}, "--count takes a whole number of encounters, and 'abc' is not a number"},
      {{"--count", "-5"}, "--count must be from 1 to 1000000000000, not -5"},
      {{"--count=-1"}, "--count must be from 1 to 1000000000000, not -1"},
      {{"--count=-x"}, "'-x' is not a number"},
      {{"--count", "1e3"}, "'1e3' is not a number"},
      {{"--seed", "-3"}, "--seed takes an unsigned 64-bit number"},
      {{"--seed", "18446744073709551616"}, "--seed takes an unsigned 64-bit number"},
      {{"--seed", "1", "--dice", "100"}, "--seed and --dice cannot be given together"},
      {{"--dice", "100", "--dice-file", "-"}, "--dice and --dice-file cannot be given together"},
      {{"--dice-file", "-", "--seed", "1"}, "--seed and --dice-file cannot be given together"},
      {{"--dice", "100,,3"}, "'' is not a face"},
      {{"--dice", "1,x"}, "'x' is not a face"},
      {{"--odds", "--dice", "100"}, "--odds and --dice cannot be given together: --odds rolls"},
      {{"--kind", "god", "--odds"}, "--odds and --kind cannot be given together"},
      {{"--odds", "--trace"}, "--odds and --trace cannot be given together"},
      {{"--kind", "dragon"},
       "--kind: there is no kind 'dragon'.\nThe kinds, as --odds names them:\n"
       "  Already Occurring, Uncivilized barbarian, Warrior, Town Watch,"},
      {{"--kind", "aristocat"}, "there is no kind 'aristocat'; did you mean \"Aristocrat\"?\n"},
      {{"--kind", "Non humn"}, "there is no kind 'Non humn'; did you mean \"Non-human\"?\n"},
      {{"--kind", "townsperson peasnt"}, "did you mean \"Townsperson: Peasant\"?\n"},
      {{"--setting", "wealthy quarters"}, "--setting must be one of town, poor, merchant, wealthy"},
      {{"--kind", "Aristocrat", "--street", "lesser", "--light", "night"},
       "--kind: the table PoorLesserNight has no Aristocrat; the tables that have one:\n"
       "  --setting town --light day\n"
       "  --setting poor --street main --light day\n"
       "  --setting merchant --street main --light day, evening, night\n"},
  };
  for (const Case& c : cases) {
    const Result r = Roll(c.args);
    std::string shown;
    for (const std::string& arg : c.args) shown += " " + arg;
    // The arguments name the failing case, as all of them go through the same checks.
    SCOPED_TRACE(shown);
    EXPECT_EQ(r.code, kExitUsage);
    EXPECT_EQ(r.out, "");
    // Searching backwards from position 0 can match only at the start, so this asks for the
    // prefix.
    EXPECT_EQ(r.err.rfind("quendrel-roll: ", 0), 0u) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    const std::string hint = "\nRun with --help for the options.\n";
    EXPECT_TRUE(r.err.ends_with(hint)) << r.err;
    // Our own words, not the parser's, and lines a terminal shows whole.
    for (const char* raw : {"required", "Excludes", "excludes", "not expected"}) {
      EXPECT_EQ(r.err.find(raw), std::string::npos) << r.err;
    }
    for (const std::string& errLine : Lines(r.err)) EXPECT_LE(errLine.size(), 120u) << errLine;
  }
}

TEST(Roller, ScriptThatDoesNotFitExitsThreeAndPrintsNothingOfThatEncounter) {
  // Here the message is the whole of stderr, without the hint about --help that usage errors end
  // with. The line count shows how much was printed before the script failed.
  struct Case {
    std::vector<std::string> args;
    std::string message;
    std::size_t linesPrinted;
  };
  const Case cases[] = {
      // PoorMainDay 63 is the assassin, who first throws a d6.
      {{"--dice", "63,9"}, "quendrel-roll: draw 2 is a d6, but the script gives 9\n", 0},
      {{"--dice", "101"}, "quendrel-roll: draw 1 is a d100, but the script gives 101\n", 0},
      {{"--dice", "45"}, "quendrel-roll: the dice script ran out at draw 2 (a d20)\n", 0},
      // The first encounter stands; the second runs out of dice. Draws are counted
      // along the whole script.
      {{"--dice", "100", "--count", "2"},
       "quendrel-roll: the dice script ran out at draw 2 (a d100)\n",
       3},
  };
  for (const Case& c : cases) {
    const Result r = Roll(c.args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(r.code, kExitDice);
    EXPECT_EQ(r.err, c.message);
    // An encounter is printed only once all its draws are made, hence 0 lines when the first one
    // fails. With "100" and a count of 2, the 3 lines are the first encounter alone: not even the
    // "---" is written for the second.
    EXPECT_EQ(Lines(r.out).size(), c.linesPrinted);
  }
}

TEST(Roller, FacesLeftOverAreAnErrorButWhatWasRolledStays) {
  // The 100 makes a complete encounter, which is printed; the 5 and the 6 are the two faces left
  // over. The exit code is the one for a script that does not fit, so a caller cannot go by the
  // output alone.
  const Result r = Roll({"--dice", "100,5,6"});
  EXPECT_EQ(r.code, kExitDice);
  EXPECT_EQ(Lines(r.out).front(), "100 Special");
  EXPECT_NE(r.err.find("2 faces left over"), std::string::npos) << r.err;
}

TEST(Roller, SameSeedReplaysTheSameRun) {
  const std::vector<std::string> args{"--seed", "20261222", "--count", "40", "--json"};
  const Result first = Roll(args);
  const Result again = Roll(args);
  ASSERT_EQ(first.code, kExitOk);
  EXPECT_EQ(first.out, again.out);
  // Without this, a roller that ignored its seed and rolled the same each time would pass.
  EXPECT_NE(first.out, Roll({"--seed", "20261223", "--count", "40", "--json"}).out);
  const auto lines = Lines(first.out);
  ASSERT_EQ(lines.size(), 40u);
  // The last record still carries the seed, and its n is 40 because encounters are counted from 1.
  const auto last = nlohmann::json::parse(lines.back());
  EXPECT_EQ(last["seed"], 20261222u);
  EXPECT_EQ(last["n"], 40);
}

// Both programs read --seed with this one function, so that a seed one of them takes
// the other takes too, and a seed either of them refuses is refused by both.
TEST(Seed, IsDecimalDigitsOnlyAndFitsSixtyFourBits) {
  // An empty optional means refused. 18446744073709551615 is 2^64 - 1, the largest seed, and one
  // more must be refused, not wrap to 0. Leading zeros are plain decimal, so "007" is 7. Signs and
  // a leading space, which strtoull would let through, are refused, and empty text is not taken as
  // 0.
  const struct {
    const char* text;
    std::optional<std::uint64_t> seed;
  } cases[] = {
      {"0", 0},
      {"007", 7},
      {"18446744073709551615", 18446744073709551615u},
      {"", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"-3", std::nullopt},
      {"+5", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"0x10", std::nullopt},
      {"5e3", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSeed(c.text), c.seed) << "'" << c.text << "'";
}

TEST(Roller, TraceTellsTheSeedAndEveryDraw) {
  const Result seeded = Roll({"--seed", "5", "--count", "2", "--trace"});
  ASSERT_EQ(seeded.code, kExitOk);
  const auto err = Lines(seeded.err);
  // One line for the seed and one line of draws for each of the two encounters.
  ASSERT_EQ(err.size(), 3u);
  EXPECT_EQ(err[0], "seed: 5");
  // Only the beginning is compared, since the faces that follow depend on the generator.
  EXPECT_EQ(err[1].rfind("draws: d100=", 0), 0u);

  const Result scripted = Roll({"--dice", "100", "--trace"});
  // Compared whole: a scripted run has no seed, so no seed line comes before the draws.
  EXPECT_EQ(scripted.err, "draws: d100=100\n");
}

TEST(Roller, OddsOfEveryTableAddUpToAHundred) {
  // All 24 selections are asked for, though some share a table, as the Town's two streets do.
  for (const char* setting : {"town", "poor", "merchant", "wealthy"}) {
    for (const char* street : {"main", "lesser"}) {
      for (const char* light : {"day", "evening", "night"}) {
        const Result r =
            Roll({"--odds", "--json", "--setting", setting, "--street", street, "--light", light});
        ASSERT_EQ(r.code, kExitOk);
        const auto odds = nlohmann::json::parse(r.out);
        // Written by hand, as a JSON library writes it.
        EXPECT_EQ(r.out, nlohmann::ordered_json::parse(r.out).dump() + "\n");
        // The percentages are whole numbers, one for each face of the d100, so a gap or an overlap
        // between rows would show as a sum other than 100.
        int total = 0;
        for (const auto& row : odds["rows"]) total += row["percent"].get<int>();
        EXPECT_EQ(total, 100) << odds["table"];
      }
    }
  }
  // Each kind by the heading the window shows, in a column as wide as the longest.
  const auto text = Lines(Roll({"--odds"}).out);
  EXPECT_EQ(text.front(), "PoorMainDay");
  EXPECT_EQ(text[1], "Already Occurring        1-4     4%");
  EXPECT_EQ(text[4], "Town Watch               13      1%");
  EXPECT_EQ(text[26], "No Encounter             87-93   7%");
}

// The window's labels are taken as the roller's own names, in any case and spacing.
TEST(Roller, SelectionsByTheWindowsLabels) {
  const std::string wanted =
      Roll({"--seed", "9", "--setting", "wealthy", "--street", "lesser", "--light", "night"}).out;
  // A refused run prints nothing on stdout, so without this check the comparisons below would also
  // hold if each of the runs were refused.
  ASSERT_FALSE(wanted.empty());
  // Each set is a setting, a street and a light, in that order. Between them they try capitals,
  // spaces, a hyphen, an underscore and no separator at all.
  for (const std::vector<std::string>& labels :
       {std::vector<std::string>{"Wealthy Quarter", "Lesser Street", "Night"},
        std::vector<std::string>{"wealthy quarter", "lesser-street", "NIGHT"},
        std::vector<std::string>{"wealthy_quarter", "lesserstreet", "night"}}) {
    EXPECT_EQ(
        Roll({"--seed", "9", "--setting", labels[0], "--street", labels[1], "--light", labels[2]})
            .out,
        wanted)
        << labels[0];
  }
  // The second run names no place, so this also fixes the defaults for setting and street: the
  // Poor Quarter and its Main Street.
  EXPECT_EQ(Roll({"--seed", "9", "--setting", "Poor Quarter", "--street", "Main Street"}).out,
            Roll({"--seed", "9"}).out);
}

TEST(Roller, HelpAndVersion) {
  // Help is an answer and not an error: it goes to stdout with exit code 0.
  const Result help = Roll({"--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_NE(help.out.find("--dice-file FILE"), std::string::npos);
  // The options that exclude each other are said in words, below the list.
  EXPECT_EQ(help.out.find("Excludes"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--seed, --dice and --dice-file exclude each other"), std::string::npos);
  EXPECT_NE(help.out.find("--odds rolls nothing"), std::string::npos);
  const Result version = Roll({"--version"});
  EXPECT_EQ(version.code, kExitOk);
  // Only the name in front is compared, so a new version number does not fail the test.
  EXPECT_EQ(version.out.rfind("quendrel-roll ", 0), 0u);
}

}  // namespace
}  // namespace quendrel::testing
