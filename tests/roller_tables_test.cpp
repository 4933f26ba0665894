// quendrel-roll --tables: the example file's encounters by their dice, replayed from a
// seed's JSON line, shaped, shown in the odds; a file with problems refused with each
// problem at its line and column, and nothing rolled.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/roller_support.h"

namespace quendrel::testing {
namespace {

// The path is joined at compile time, so QUENDREL_SOURCE_DIR has to be a string literal, and the
// tests find the file from whatever directory they run in. Rows, faces and sentences of that file
// are written out in the tests below, so an edit to it can fail them.
const std::string kExample = QUENDREL_SOURCE_DIR "/docs/valmarch.tables";

// Puts the selection in front of the caller's options: the lesser street of the Poor Quarter at
// night, one of the two places where the example file puts its guild.
std::vector<std::string> Night(std::vector<std::string> more) {
  std::vector<std::string> args{"--tables", kExample, "--setting", "poor",
                                "--street", "lesser", "--light",   "night"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Turns the draws of a JSON line back into a --dice script. Each draw is a pair of sides and face,
// and only the face is kept: [[100,95],[6,6],[3,3]] gives "95,6,3".
std::string DiceOf(const nlohmann::json& line) {
  std::string dice;
  for (const auto& draw : line["draws"]) {
    // The comma goes before each face but the first, since an empty face in a script is refused.
    if (!dice.empty()) dice += ',';
    dice += std::to_string(draw[1].get<int>());
  }
  return dice;
}

// The stream is a temporary that closes at the end of its statement, so the text is on disk before
// the caller gets the path. Binary mode keeps the bytes as given, which the lines and columns in
// the expected messages rest on.
std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = ::testing::TempDir() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(RollerTables, AHouseEncounterByItsDiceWithItsTrace) {
  // 95 is the last face of the guild's row, 91-95. The exit code of 0 also shows that the three
  // faces were just enough, as faces left over would end in an error.
  const Result r = Roll(Night({"--dice", "95,6,3", "--trace"}));
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "95 Thieves' Guild\n\nThe guildmaster and 4 bodyguards want a word.\n"
            "She names her price.\n");
  EXPECT_EQ(r.err, "draws: d100=95 d6=6 d3=3\n");
}

TEST(RollerTables, ASeededHouseEncounterReplaysByItsDraws) {
  const Result seeded = Roll(Night({"--seed", "5", "--kind", "thieves-guild", "--json"}));
  ASSERT_EQ(seeded.code, 0) << seeded.err;
  // Ordered, because dump() is compared byte for byte with the replay below; plain json would sort
  // the keys.
  nlohmann::ordered_json line = nlohmann::ordered_json::parse(seeded.out);
  EXPECT_EQ(line["kind"], "Thieves' Guild");
  // Only the length is fixed here. The value itself has to come back in the replay, where the
  // whole line is compared.
  EXPECT_EQ(line["tables"].get<std::string>().size(), 64u);
  EXPECT_EQ(line["what"].back(), "cutpurses");
  EXPECT_EQ(Roll(Night({"--seed", "5", "--kind", "thieves-guild", "--json"})).out, seeded.out);

  // The draws as a script: the click's d100 rolls until it reaches the guild, as seeded.
  const Result replayed =
      Roll(Night({"--kind", "Thieves' Guild", "--dice", DiceOf(line), "--json"}));
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  // A scripted run prints neither of these fields, so they go before the comparison; all the rest
  // must match.
  line.erase("seed");
  line.erase("n");
  EXPECT_EQ(replayed.out, line.dump() + "\n");
}

TEST(RollerTables, AgainAndChooseShapeHouseDraws) {
  // The script's third face is 12, and --choose puts 20 in its place, which counts as one reshape
  // and changes the third line.
  const Result chosen = Roll(Night({"--dice", "93,4,12", "--choose", "3=20", "--json"}));
  ASSERT_EQ(chosen.code, 0) << chosen.err;
  const nlohmann::json line = nlohmann::json::parse(chosen.out);
  EXPECT_EQ(line["lines"][2], "A fence offers the mayor's signet ring at half its worth.");
  EXPECT_EQ(line["reshapes"], 1);

  // --seed stands beside --dice here, which a run without --again refuses. The heading still shows
  // 93, so the first draw is kept, and the fixed seed makes the new outcome the same in each run.
  const Result again = Roll(Night({"--dice", "93,4,12", "--seed", "1", "--again", "2"}));
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_NE(again.out.find("93 Thieves' Guild"), std::string::npos);
  EXPECT_EQ(again.out.find("merchant's ledger at half"), std::string::npos);
}

TEST(RollerTables, TheOddsShowThePlacedTables) {
  const Result text = Roll(Night({"--odds"}));
  ASSERT_EQ(text.code, 0) << text.err;
  // The line ends at both sides pin the whole row: 91 to 95 is five faces of a d100, so 5%.
  EXPECT_NE(text.out.find("\nThieves' Guild           91-95   5%\n"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("\nNo Encounter             55-90   36%\nThieves' Guild"),
            std::string::npos);

  const Result json = Roll(Night({"--odds", "--json"}));
  const nlohmann::json odds = nlohmann::json::parse(json.out);
  int percent = 0;
  bool house = false;
  for (const auto& row : odds["rows"]) {
    percent += row["percent"].get<int>();
    if (row["kind"] == "Thieves' Guild") {
      // value() gives false for a row that has no "house" key; operator[] on a const json needs
      // the key to be there.
      house = row.value("house", false) && row["from"] == 91 && row["to"] == 95;
    }
  }
  EXPECT_EQ(percent, 100);
  EXPECT_TRUE(house);

  // A table the file leaves alone reads as without it.
  const std::vector<std::string> wealthy{"--setting", "wealthy", "--odds", "--json"};
  std::vector<std::string> withFile = wealthy;
  withFile.insert(withFile.end(), {"--tables", kExample});
  EXPECT_EQ(Roll(withFile).out, Roll(wealthy).out);
}

TEST(RollerTables, AFileWithProblemsIsRefusedWithEachOne) {
  // Four problems on three lines, expected in the order of line and then column, both counted from
  // 1. The missing face 4 is reported at the row after the gap, 3:1, ahead of the misspelt table
  // name further along the same line, 3:5.
  const std::string path = WriteFile("bad.tables",
                                     "table Guild: d6\n"
                                     "1-3 {2d4 cutpurses} at work\n"
                                     "5-6 [Stolen good]\n"
                                     "table Stolen goods: d2\n"
                                     "1-2 x\n"
                                     "place Poor Quarter, Night\n");
  const Result r = Roll({"--tables", path, "--seed", "1"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "quendrel-roll: " + path + " has problems, so none of its tables is loaded:\n" + path +
                ":2:5: a count gives its word's one and many forms, such as "
                "{2d4 cutpurse|cutpurses}, so that 1 reads \"1 cutpurse\"; "
                "{2d4 cutpurses} does not\n" +
                path + ":3:1: face 4 of \"Guild\" has no row: the row above ends at 3\n" + path +
                ":3:5: there is no table \"Stolen good\" in this file; did you mean "
                "\"Stolen goods\"?\n" +
                path +
                ":6:7: there is no location table \"Poor Quarter, Night\": name it as the "
                "window's items read, a setting, a street and a light, such as \"Poor "
                "Quarter, Lesser Street, Night\" (the Town's two streets share one: "
                "\"Town, Day\")\n");
}

TEST(RollerTables, WhatCannotBeRolledIsAUsageError) {
  const Result missing = Roll({"--tables", "/nonexistent/valmarch.tables"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("--tables: cannot read /nonexistent/valmarch.tables: No such file"),
            std::string::npos);

  // Without Night() the place is the default, Poor Quarter, Main Street, Day. The name is
  // understood without its apostrophe, so the refusal is about the place and lists where the table
  // can be met.
  const Result elsewhere = Roll({"--tables", kExample, "--kind", "thieves guild"});
  EXPECT_EQ(elsewhere.code, 2);
  EXPECT_NE(elsewhere.err.find("\"Thieves' Guild\" is not placed at Poor Quarter, Main Street, "
                               "Day; its file places it at Poor Quarter, Lesser Street, Evening; "
                               "Poor Quarter, Lesser Street, Night"),
            std::string::npos)
      << elsewhere.err;

  const Result unknown = Roll(Night({"--kind", "guild of thieves"}));
  EXPECT_EQ(unknown.code, 2);
  EXPECT_NE(unknown.err.find("nor a table of the house file: \"Thieves' Guild\""),
            std::string::npos);
}

}  // namespace
}  // namespace quendrel::testing
