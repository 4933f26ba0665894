// House tables rolled by the session: the example file's paths by scripted dice, every
// die a named draw; seeds that replay; shaping over house draws by the one rule; and
// nothing changed where the file places nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "house/house_tables.h"
#include "session/session.h"

namespace quendrel {
namespace {

// The static initializer runs on the first call, so the file is read once and later callers share
// the same immutable tables. A bad load is reported against whichever test calls first.
std::shared_ptr<const house::TableSet> Valmarch() {
  static const std::shared_ptr<const house::TableSet> tables = [] {
    house::Loaded loaded = house::LoadFile(QUENDREL_SOURCE_DIR "/docs/valmarch.tables");
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a lambda that returns the tables.
    EXPECT_FALSE(loaded.error);
    EXPECT_TRUE(loaded.parsed.problems.empty());
    return loaded.parsed.tables;
  }();
  return tables;
}

// The three numbers are setting, street and light, in that order: the JSON test prints {1, 1, 2}
// as poor, lesser, night.
const Selections kPoorLesserNight{1, 1, 2};
const Selections kPoorMainNight{1, 0, 2};
const Selections kMerchantMainDay{2, 0, 0};
const Selections kTownNight{0, 0, 2};

std::vector<std::string> Lines(const Encounter& e) { return {e.lines.begin(), e.lines.end()}; }
std::vector<std::string> Whats(const Encounter& e) {
  std::vector<std::string> whats;
  for (const DrawRecord& draw : e.draws) whats.emplace_back(draw.what);
  return whats;
}
// The faces in drawing order are what Session::Scripted takes, so feeding this list to a new
// session rolls the same encounter again.
std::vector<int> Faces(const Encounter& e) {
  std::vector<int> faces;
  for (const DrawRecord& draw : e.draws) faces.push_back(draw.face);
  return faces;
}

// The faces serve twice: they script the session, and the encounter's recorded draws must give
// them back unchanged. whats holds one name for each face.
struct Path {
  const char* what;
  Selections selections;
  std::vector<int> faces;
  std::vector<std::string> lines;
  std::vector<std::string> whats;
};

TEST(HouseRoll, TheExampleFilesPathsByScriptedDice) {
  // In {91, 1, 4, 1}, 91 lands on the Thieves' Guild, 1 picks its cutpurse row, and 4 + 1 gives 5
  // cutpurses. A bonus has no draw of its own: 3 on the bodyguards' die shows as 4.
  const std::vector<Path> paths{
      {"a table named in a row",
       kPoorLesserNight,
       {93, 4, 12},
       {"93 Thieves' Guild", "", "A fence offers a merchant's ledger at half its worth."},
       {"location table", "Thieves' Guild", "Stolen goods"}},
      {"a count, its dice one at a time",
       kPoorLesserNight,
       {91, 1, 4, 1},
       {"91 Thieves' Guild", "", "5 cutpurses work the crowd around the characters."},
       {"location table", "Thieves' Guild", "cutpurses", "cutpurses"}},
      {"a count with its bonus, and a line of its own",
       kPoorLesserNight,
       {95, 6, 3},
       {"95 Thieves' Guild", "", "The guildmaster and 4 bodyguards want a word.",
        "She names her price."},
       {"location table", "Thieves' Guild", "bodyguards"}},
      {"one of a count, and a table on a line of its own",
       kMerchantMainDay,
       {3, 8, 1, 1},
       {"3 Temple of the Tide", "",
        "A quarrel breaks out between a priest of the Tide and a priest of the old gods.",
        "It ends in shouting, and 1 onlooker take sides."},
       {"location table", "Temple of the Tide", "Temple quarrel", "onlookers"}},
      {"a bare number, named by its table and dice",
       kMerchantMainDay,
       {5, 8, 3, 6, 2},
       {"5 Temple of the Tide", "",
        "A quarrel breaks out between a priest of the Tide and a priest of the old gods.",
        "It ends in blows; the Watch comes in 8 minutes."},
       {"location table", "Temple of the Tide", "Temple quarrel", "Temple quarrel: 2d6",
        "Temple quarrel: 2d6"}},
      {"a count, then a table after it on the line",
       kPoorMainNight,
       {75, 6, 3, 4, 20},
       {"75 River folk", "",
        "7 mudlarks dig through the silt at the water's edge; one holds up the mayor's "
        "signet ring."},
       {"location table", "River folk", "mudlarks", "mudlarks", "Stolen goods"}},
  };
  for (const Path& path : paths) {
    Session session = Session::Scripted(path.faces, 1);
    session.UseTables(Valmarch());
    const Encounter& e = session.Roll(path.selections);
    EXPECT_EQ(Lines(e), path.lines) << path.what;
    EXPECT_EQ(Whats(e), path.whats) << path.what;
    EXPECT_EQ(Faces(e), path.faces) << path.what;
    // A leftover face would mean that a die of the path was not drawn.
    EXPECT_EQ(session.FacesLeft(), 0u) << path.what;
    EXPECT_EQ(e.outcome.kind, nullptr) << path.what;
    ASSERT_NE(e.outcome.placed, nullptr) << path.what;
    EXPECT_EQ(e.tables, Valmarch()->Digest()) << path.what;
  }
}

TEST(HouseRoll, TheJsonLineNamesTheTableAndTheFileByItsDigest) {
  // The first roll takes three faces; 90 is left for the second roll, which the same session makes
  // further down.
  Session session = Session::Scripted({93, 4, 12, 90}, 1);
  session.UseTables(Valmarch());
  std::string out;
  session.AppendJsonLine(out, session.Roll(kPoorLesserNight));
  // Each entry of draws is the die's sides and then its face, and the names in what follow the
  // same order: [20,12] is the Stolen goods d20.
  EXPECT_EQ(out,
            R"({"setting":"poor","street":"lesser","light":"night","table":"PoorLesserNight",)"
            R"("roll":93,"kind":"Thieves' Guild","tables":")" +
                Valmarch()->Digest() +
                R"(","lines":["93 Thieves' Guild","","A fence offers a merchant's ledger at half )"
                R"(its worth."],"draws":[[100,93],[6,4],[20,12]],"what":["location table",)"
                R"("Thieves' Guild","Stolen goods"]})"
                "\n");
  // A face the file leaves to its built-in kind: the line as without the file.
  std::string house, plain;
  session.AppendJsonLine(house, session.Roll(kPoorLesserNight));
  Session without = Session::Scripted({90}, 1);
  without.AppendJsonLine(plain, without.Roll(kPoorLesserNight));
  EXPECT_EQ(house, plain);
  EXPECT_EQ(house.find("\"tables\""), std::string::npos);
}

TEST(HouseRoll, ABuiltInKindMovedByTheFileIsItsKindWithTheFilesDigest) {
  // The Town Watch keeps its own faces by night, and the file gives it 53 too: only the
  // encounters the file placed carry its digest.
  Session session = Session::Seeded(2, Valmarch());
  int moved = 0;
  for (int n = 0; n < 200; ++n) {
    const Encounter& e = session.Roll(kTownNight, Kind::Town);
    ASSERT_NE(e.outcome.kind, nullptr);
    EXPECT_EQ(e.outcome.kind->kind, Kind::Town);
    std::string out;
    session.AppendJsonLine(out, e);
    // kindRoll is the d100 face that settled the kind. The digest must appear exactly when that
    // face is 53, so both directions are tested.
    const bool placed = e.kindRoll == 53;
    moved += placed ? 1 : 0;
    EXPECT_EQ(out.find(R"("kind":"Town","tables":")" + Valmarch()->Digest()) != std::string::npos,
              placed);
    // This wider search catches a digest printed elsewhere in the line, which the one above would
    // not see.
    EXPECT_EQ(out.find("\"tables\"") != std::string::npos, placed);
  }
  // Without a 53 among the 200 rolls, the loop would have tested only lines that carry no digest.
  EXPECT_GT(moved, 0);
}

TEST(HouseRoll, ASeedReplaysAndEachEncountersDrawsRollItAgain) {
  for (const Selections& selections : {kPoorLesserNight, kPoorMainNight, kMerchantMainDay}) {
    Session first = Session::Seeded(11, Valmarch());
    Session second = Session::Seeded(11, Valmarch());
    int house = 0;
    for (int n = 0; n < 300; ++n) {
      std::string a, b;
      const Encounter& e = first.Roll(selections);
      first.AppendJsonLine(a, e);
      second.AppendJsonLine(b, second.Roll(selections));
      ASSERT_EQ(a, b);
      // Built-in outcomes are compared by their JSON lines alone; the replay from recorded faces
      // is for house tables.
      if (e.outcome.placed == nullptr) continue;
      ++house;
      Session replay = Session::Scripted(Faces(e), 1);
      replay.UseTables(Valmarch());
      EXPECT_EQ(Lines(replay.Roll(selections)), Lines(e));
    }
    EXPECT_GT(house, 0);
  }
}

TEST(HouseRoll, WhereTheFilePlacesNothingEveryLineIsAsWithoutIt) {
  for (const Selections& selections : AllSelections()) {
    // Only selections that lead to this one location table are compared; the others are skipped.
    if (house::LocationTableNamed("Wealthy Quarter, Main Street, Day") != ChooseTable(selections)) {
      continue;
    }
    // Both sessions share a seed, so an extra draw caused by the loaded tables would shift the
    // stream and show in this line or a later one.
    Session with = Session::Seeded(3, Valmarch());
    Session without = Session::Seeded(3);
    for (int n = 0; n < 500; ++n) {
      std::string a, b;
      with.AppendJsonLine(a, with.Roll(selections));
      without.AppendJsonLine(b, without.Roll(selections));
      ASSERT_EQ(a, b);
    }
  }
}

TEST(HouseRoll, AHouseTableAskedForByItsKindRerollsTheClicksD100) {
  const house::HouseTable* guild = Valmarch()->TableNamed("Thieves' Guild");
  ASSERT_NE(guild, nullptr);
  // 50 and 96 do not give the guild, so the d100 is drawn again until 94 does. Then 2 picks the
  // row and 2 + 3 gives 5 cutpurses. The rejected draws stay in the record, hence three "location
  // table" entries.
  Session session = Session::Scripted({50, 96, 94, 2, 2, 3}, 1);
  session.UseTables(Valmarch());
  const Encounter& e = session.Roll(kPoorLesserNight, KindAsked::House(guild->placed));
  EXPECT_EQ(e.kindRoll, 94);
  EXPECT_EQ(Lines(e)[2], "5 cutpurses work the crowd around the characters.");
  EXPECT_EQ(Whats(e),
            (std::vector<std::string>{"location table", "location table", "location table",
                                      "Thieves' Guild", "cutpurses", "cutpurses"}));
  // Where the file does not place it, it is refused before any die is drawn.
  EXPECT_THROW(session.Roll(kMerchantMainDay, KindAsked::House(guild->placed)),
               std::invalid_argument);
  // Six faces is what the first roll used, so the refused one took none.
  EXPECT_EQ(session.FacesUsed(), 6u);
}

TEST(HouseRoll, ABuiltInKindWhoseFacesTheFileTookIsRefused) {
  // The row 1-100 gives the whole of Town, Day to table A and leaves no face on which a beggar
  // could come up.
  const house::Parsed parsed = house::Parse("table A: d2\n1-2 a\nplace Town, Day\n1-100 A\n");
  ASSERT_TRUE(parsed.tables);
  Session session = Session::Seeded(1, parsed.tables);
  EXPECT_THROW(session.Roll({0, 0, 0}, Kind::Beggar), std::invalid_argument);
  // A null table set puts the built-in faces back, and the same request succeeds.
  session.UseTables(nullptr);
  EXPECT_EQ(session.Roll({0, 0, 0}, Kind::Beggar).outcome.kind->kind, Kind::Beggar);
}

TEST(HouseRoll, ShapingKeepsLaterFacesByNameAndOccurrence) {
  Session session = Session::Scripted({91, 1, 4, 1}, 5);
  session.UseTables(Valmarch());
  const Encounter& e = session.Roll(kPoorLesserNight);
  // Another face of the same row: the cutpurses keep their faces.
  const Encounter& same = session.Choose(e, 2, 3);
  // Choose counts draws from 1, so 2 is the guild's row die: its 1 becomes 3, while the cutpurse
  // dice stay 4 and 1.
  EXPECT_EQ(Faces(same), (std::vector<int>{91, 3, 4, 1}));
  EXPECT_EQ(same.reshapes, 1u);
  // The fence's row: a new table's die, which takes a face of the shaping stream.
  const std::vector<int> before{91, 1, 4, 1};
  Session again = Session::Scripted(before, 5);
  again.UseTables(Valmarch());
  const Encounter& fence = again.Choose(again.Roll(kPoorLesserNight), 2, 4);
  // The three draws are 91, the chosen 4 and one new die: both cutpurse dice are dropped, as the
  // fence's row has no count.
  ASSERT_EQ(fence.draws.size(), 3u);
  EXPECT_EQ(Whats(fence)[2], "Stolen goods");
  // The shaped encounter is an ordinary one: its draws roll it again.
  Session replay = Session::Scripted(Faces(fence), 1);
  replay.UseTables(Valmarch());
  EXPECT_EQ(Lines(replay.Roll(kPoorLesserNight)), Lines(fence));

  // "Again" on the count's second die changes the number of cutpurses.
  Session shaping = Session::Scripted(before, 9);
  shaping.UseTables(Valmarch());
  // Draw 4 is the second cutpurse die. Again has to find a face that changes the text, so not 1,
  // and the first die keeps its 4.
  const Encounter* rolled = shaping.Again(shaping.Roll(kPoorLesserNight), 4);
  ASSERT_NE(rolled, nullptr);
  EXPECT_NE(Lines(*rolled)[2], "5 cutpurses work the crowd around the characters.");
  EXPECT_EQ(Faces(*rolled)[2], 4);
}

TEST(HouseRoll, ADieThatDecidesNothingIsSaidSo) {
  // Both rows of the table read the same: its die decides nothing.
  const house::Parsed parsed = house::Parse("table A: d2\n1 same\n2 same\nplace Town, Day\n1 A\n");
  ASSERT_TRUE(parsed.tables);
  Session session = Session::Scripted({1, 2}, 1);
  session.UseTables(parsed.tables);
  // Draw 2 is table A's d2. Its other face gives the same text, so Again has nothing to offer and
  // returns null.
  EXPECT_EQ(session.Again(session.Roll({0, 0, 0}), 2), nullptr);
}

}  // namespace
}  // namespace quendrel
