// The house file's reader: good files give their tables, and each problem is found at
// its line and column with its code, all of a file's problems at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "house/digest.h"
#include "house/house_tables.h"

namespace quendrel::house {
namespace {

// One problem to a line, as `line:column code message`. The assertions below stream the result, so
// a failing position or code prints the whole list the reader found, not just the entry compared.
// An empty list gives an empty string.
std::string Shown(const std::vector<Problem>& problems) {
  std::string text;
  for (const Problem& p : problems) {
    text += std::to_string(p.line) + ":" + std::to_string(p.column) + " " +
            std::string(CodeName(p.code)) + " " + p.message + "\n";
  }
  return text;
}

TEST(HouseParse, AGoodFileGivesItsTablesAndPlacings) {
  // The en dash's literal ends after `\x93` because a hex escape takes every hex digit that
  // follows: joined to the next literal, it would read `\x935` and lose the 5 of the row `4–5`.
  // The text also names Stolen goods before its table line, so the reference can only be settled
  // once later lines are known.
  const Parsed parsed = Parse(
      "# comment\n"
      "table Thieves' Guild: d6\n"
      "1-3   {2d4 cutpurse|cutpurses} work the crowd.\n"
      "4\xE2\x80\x93"
      "5   A fence offers [stolen GOODS].\n"  // an en dash, a name in another case
      "6     The guildmaster.\n"
      "      She names her price.\n"
      "\n"
      "   # an indented comment\n"
      "TABLE Stolen goods: D20\n"
      "1-20  a \\{silver} candlestick \\[sic] \\\\ {d4+1} {3d6-2}\n"
      "place Poor Quarter, Lesser Street, Night\n"
      "91-95 Thieves' Guild\n"
      "96    Town Watch\n"
      "place town, day\n"
      "1     stolen goods\n");
  // An assertion that stops the test, since a parse with problems leaves `tables` null and the
  // next line dereferences it.
  ASSERT_TRUE(parsed.problems.empty()) << Shown(parsed.problems);
  const TableSet& set = *parsed.tables;
  ASSERT_EQ(set.Tables().size(), 2u);
  const HouseTable& guild = set.Tables()[0];
  EXPECT_EQ(guild.name, "Thieves' Guild");
  EXPECT_EQ(guild.die, 6);
  ASSERT_EQ(guild.rows.size(), 3u);
  EXPECT_EQ(guild.rows[1].from, 4);
  EXPECT_EQ(guild.rows[1].to, 5);
  // Piece 0 is the text `A fence offers `, piece 1 the reference. The comparison is of addresses:
  // the reference must point at the very element the set holds, so tables that were moved or
  // copied after the names were resolved would fail here.
  EXPECT_EQ(guild.rows[1].lines[0][1].table, &set.Tables()[1]);
  EXPECT_EQ(guild.rows[2].lines.size(), 2u);  // a continuation line of its own
  // The row's text opens with the braces, so the count is piece 0 with no empty text piece before
  // it. Its `what` is the many form, the part after the bar.
  const Piece& count = guild.rows[0].lines[0][0];
  EXPECT_EQ(count.type, Piece::Type::kCount);
  EXPECT_EQ(count.what, "cutpurses");
  const std::vector<Piece>& escaped = set.Tables()[1].rows[0].lines[0];
  // A backslash makes the `{`, `[` or backslash after it plain text, and the closing `}` and `]`
  // then need none. The text runs on to the space before `{d4+1}`; the single space between the
  // two dice is piece 2, which is why the second dice are piece 3.
  EXPECT_EQ(escaped[0].text, "a {silver} candlestick [sic] \\ ");
  EXPECT_EQ(escaped[1].what, "Stolen goods: d4+1");
  EXPECT_EQ(escaped[3].what, "Stolen goods: 3d6-2");

  const LocationTable& night = *LocationTableNamed("Poor Quarter, Lesser Street, Night");
  // Face 90 is one below the first placed row, so it finds nothing, while 91 and 95 are the two
  // ends of that row.
  EXPECT_EQ(set.Find(night, 90), nullptr);
  EXPECT_EQ(set.Find(night, 91), &guild.placed);
  EXPECT_EQ(set.Find(night, 95), &guild.placed);
  ASSERT_NE(set.Find(night, 96), nullptr);
  // A target may also be one of the program's own kinds. Such a placing carries the kind but a
  // null `write`, so a caller has to check before calling through it.
  EXPECT_EQ(set.Find(night, 96)->kind, Kind::Town);
  EXPECT_EQ(set.Find(night, 96)->write, nullptr);
  EXPECT_EQ(set.Find(*LocationTableNamed("Town, Day"), 1), &set.Tables()[1].placed);
  // This lookup takes a form of the name in small letters, with the apostrophe dropped and the
  // space turned into a hyphen.
  EXPECT_EQ(set.TableNamed("thieves-guild"), &guild);
}

TEST(HouseParse, TheDigestIsOfTheTextWithItsLineEndsAsLf) {
  const std::string lf = "table A: d2\n1 one\n2 two\n";
  const Parsed unix = Parse(lf);
  // The same two rows with a byte order mark and CRLF ends, then below with bare CR ends. Both
  // must come down to the LF text before hashing, so that saving a file in another editor does not
  // change its digest.
  const Parsed dos = Parse("\xEF\xBB\xBFtable A: d2\r\n1 one\r\n2 two\r\n");
  const Parsed mac = Parse("table A: d2\r1 one\r2 two\r");
  ASSERT_TRUE(unix.tables && dos.tables && mac.tables);
  EXPECT_EQ(unix.tables->Digest(), Sha256Hex(lf));
  EXPECT_EQ(dos.tables->Digest(), unix.tables->Digest());
  EXPECT_EQ(mac.tables->Text(), lf);
  EXPECT_NE(Parse("table A: d2\n1 one\n2 two!\n").tables->Digest(), unix.tables->Digest());
  // The digest itself, against the standard's own examples.
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // These 56 bytes, with SHA-256's padding byte and 8-byte length, come to 65 and spill into a
  // second 64-byte block. The two examples above fit in one, so only this one tests carrying the
  // state from block to block.
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

struct Case {
  const char* what;
  std::string text;
  int line;
  // Counted from 1 in characters, not bytes: in the last case two two-byte letters stand before
  // the bad byte, which is at column 9 though it is the 11th byte of its line.
  int column;
  Code code;
  const char* says;  // a part of the message
};

TEST(HouseParse, EachProblemIsFoundAtItsLineAndColumn) {
  const std::string head = "table T: d6\n";
  const std::vector<Case> cases{
      {"a gap between rows", head + "1-2 a\n4-6 b\n", 3, 1, Code::kGap,
       "face 3 of \"T\" has no row"},
      {"a gap at the end", head + "1-5 a\n", 1, 1, Code::kGap, "face 6 of \"T\""},
      {"an overlap", head + "1-3 a\n3-6 b\n", 3, 1, Code::kOverlap, "at line 2"},
      {"a face past the die", head + "1-7 a\n", 2, 1, Code::kFaceOffDie, "rolled on a d6"},
      {"faces backwards", head + "3-1 a\n", 2, 1, Code::kBadFaces, "write the lower first, 1-3"},
      {"no text space", head + "1-6a\n", 2, 4, Code::kBadFaces, "then a space"},
      {"an empty table", "table T: d6\ntable U: d2\n1-2 x\n", 1, 1, Code::kEmptyTable, "no rows"},
      {"a die too large", "table T: d1001\n", 1, 10, Code::kBadDie, "d2 to d1000"},
      {"a d1", "table T: d1\n", 1, 10, Code::kBadDie, "not \"d1\""},
      {"no die", "table T\n", 1, 1, Code::kBadTableLine, "table Stolen goods: d20"},
      {"a name with brackets", "table [T]: d6\n", 1, 7, Code::kBadName, "cannot hold"},
      {"the click's own name", "table Location Table: d6\n", 1, 7, Code::kBadName,
       "the click's d100"},
      {"a name twice", head + "1-6 a\ntable t: d2\n1-2 b\n", 3, 7, Code::kDuplicateTable,
       "already a table \"T\", at line 1"},
      {"a row outside a table", "1-3 a\n", 1, 1, Code::kRowOutsideTable, "belongs to no table"},
      {"a continuation with no row", head + "  more\n1-6 a\n", 2, 3, Code::kContinuationOutsideRow,
       "no row"},
      {"an unknown line", head + "1-6 a\nhello\n", 3, 1, Code::kUnknownLine, "neither"},
      {"a table not defined", head + "1-6 a [Stolen good]\ntable Stolen goods: d2\n1-2 b\n", 2, 7,
       Code::kUnknownTable, "did you mean \"Stolen goods\"?"},
      {"a table not defined, none near", head + "1-6 [Zebra]\n", 2, 5, Code::kUnknownTable,
       "no table \"Zebra\" in this file"},
      {"a table that reaches itself", head + "1-6 a [U]\ntable U: d2\n1 [T]\n2 b\n", 4, 3,
       Code::kReachesItself, "\"T\" → \"U\" → \"T\""},
      {"a table that names itself", head + "1-6 [t]\n", 2, 5, Code::kReachesItself,
       "reaches itself"},
      {"an unclosed brace", head + "1-6 a {2d6\n", 2, 7, Code::kUnclosed, "no } closes"},
      {"an unclosed bracket", head + "1-6 a [T\n", 2, 7, Code::kUnclosed, "no ] closes"},
      {"no dice", head + "1-6 a {six}\n", 2, 7, Code::kBadDice, "is not dice"},
      {"a count without forms", head + "1-6 {2d4 cutpurses}\n", 2, 5, Code::kCountWithoutForms,
       "one and many forms"},
      {"a count with one form empty", head + "1-6 {2d4 |cutpurses}\n", 2, 5,
       Code::kCountWithoutForms, "one and many"},
      {"too many dice", head + "1-6 {101d6}\n", 2, 5, Code::kTooManyDice, "at most 100"},
      {"too many sides", head + "1-6 {d1001}\n", 2, 5, Code::kTooManySides, "at most 1000"},
      {"a bonus too large", head + "1-6 {d6+1000001}\n", 2, 5, Code::kBadDice, "adds more"},
      {"an unknown place", head + "1-6 a\nplace Poor Quarter, Night\n", 3, 7, Code::kUnknownPlace,
       "\"Poor Quarter, Night\""},
      {"the Town's street is its own", head + "1-6 a\nplace Town, Side Street, Day\n", 3, 7,
       Code::kUnknownPlace, "Town, Day"},
      {"a place face past 100", head + "1-6 a\nplace Town, Day\n95-101 T\n", 4, 1,
       Code::kFaceOffDie, "1 to 100"},
      {"an unknown target", head + "1-6 a\nplace Town, Day\n1-5 Town Wach\n", 4, 5,
       Code::kUnknownTarget, "did you mean \"Town Watch\"?"},
      {"a target left out", head + "1-6 a\nplace Town, Day\n1-5\n", 4, 4, Code::kUnknownTarget,
       "names what its faces give"},
      {"a face placed twice", head + "1-6 a\nplace Town, Day\n1-5 T\nplace Town, Day\n5 T\n", 6, 1,
       Code::kPlaceOverlap, "face 5 of Town, Day is already placed, at line 4"},
      {"bad UTF-8", head + "1-6 caf\xC3\n", 2, 8, Code::kBadUtf8, "UTF-8"},
      {"an escape sequence", head + "1-6 a \x1b[2J b\n", 2, 7, Code::kControlCharacter,
       "control character"},
      {"a C1 control",
       head + "1-6 \xC2\x9B"
              "2J\n",
       2, 5, Code::kControlCharacter, "control character"},
      {"bad UTF-8 after others", head + "1-6 \xC3\xA9t\xC3\xA9 \xFF\n", 2, 9, Code::kBadUtf8,
       "UTF-8"},
  };
  for (const Case& c : cases) {
    const Parsed parsed = Parse(c.text);
    EXPECT_EQ(parsed.tables, nullptr) << c.what;
    // Stops the whole test, not just this case, because `front()` on an empty list is undefined.
    // The checks after it let the remaining cases run.
    ASSERT_FALSE(parsed.problems.empty()) << c.what;
    // Only the first problem is compared, so a text may give further ones without failing its
    // case.
    const Problem& p = parsed.problems.front();
    EXPECT_EQ(p.line, c.line) << c.what << "\n" << Shown(parsed.problems);
    EXPECT_EQ(p.column, c.column) << c.what << "\n" << Shown(parsed.problems);
    EXPECT_EQ(p.code, c.code) << c.what << "\n" << Shown(parsed.problems);
    EXPECT_NE(p.message.find(c.says), std::string::npos) << c.what << "\n"
                                                         << Shown(parsed.problems);
  }
}

TEST(HouseParse, AllProblemsAreSaidAtOnceUpToTheLimit) {
  const Parsed few = Parse("table A: d6\n1-2 a\n4-6 {x}\nplace Town, Noon\n");
  ASSERT_EQ(few.problems.size(), 3u) << Shown(few.problems);
  EXPECT_EQ(few.problems[0].code, Code::kGap);
  EXPECT_EQ(few.problems[1].code, Code::kBadDice);
  EXPECT_EQ(few.problems[2].code, Code::kUnknownPlace);

  std::string many;
  for (int i = 0; i < 200; ++i) many += "nonsense\n";
  const Parsed parsed = Parse(many);
  // The extra entry is the closing one that says the limit was reached. Each line gives one
  // problem, so the last ordinary entry is on the line numbered `kMaxProblems`.
  ASSERT_EQ(parsed.problems.size(), kMaxProblems + 1);
  EXPECT_EQ(parsed.problems[kMaxProblems - 1].line, static_cast<int>(kMaxProblems));
  EXPECT_EQ(parsed.problems.back().code, Code::kTooManyProblems);
}

TEST(HouseParse, TheBoundsAreRefusedWithTheirMessages) {
  // One long comment line is valid in all but its size, so no other problem can appear.
  const Parsed large = Parse(std::string(kMaxFileBytes + 1, '#'));
  ASSERT_EQ(large.problems.size(), 1u);
  EXPECT_EQ(large.problems[0].code, Code::kFileTooLarge);

  std::string tables;
  for (std::size_t i = 0; i <= kMaxTables; ++i) {
    tables += "table T" + std::to_string(i) + ": d2\n1-2 x\n";
  }
  const Parsed tooMany = Parse(tables);
  ASSERT_FALSE(tooMany.problems.empty());
  EXPECT_EQ(tooMany.problems[0].code, Code::kTooManyTables);
  EXPECT_EQ(tooMany.problems[0].line, static_cast<int>(2 * kMaxTables + 1));

  std::string rows = "table T: d1000\n";
  // Tables of 1000 rows, the largest die's worth, are added until the total passes `kMaxRows`. The
  // first table's heading is already written, hence the check on `table`.
  for (int table = 0; table <= static_cast<int>(kMaxRows / 1000); ++table) {
    if (table > 0) rows += "table T" + std::to_string(table) + ": d1000\n";
    for (int face = 1; face <= 1000; ++face) rows += std::to_string(face) + " x\n";
  }
  const Parsed tooManyRows = Parse(rows);
  ASSERT_FALSE(tooManyRows.problems.empty());
  EXPECT_EQ(tooManyRows.problems[0].code, Code::kTooManyRows);

  std::string pieces = "table T: d2\n";
  for (std::size_t row = 0; row < 2; ++row) {
    pieces += std::to_string(row + 1) + " ";
    for (std::size_t i = 0; i < kMaxPieces / 2 + 1; ++i) pieces += "[T]";
    pieces += "\n";
  }
  const Parsed tooManyPieces = Parse(pieces);
  // Searched for rather than taken from the front, because `T` also refers to itself and that may
  // be reported too.
  const auto piecesProblem =
      std::find_if(tooManyPieces.problems.begin(), tooManyPieces.problems.end(),
                   [](const Problem& p) { return p.code == Code::kTooManyPieces; });
  ASSERT_NE(piecesProblem, tooManyPieces.problems.end()) << Shown(tooManyPieces.problems);
  EXPECT_EQ(piecesProblem->line, 3);

  // A chain one deeper than the bound: said once, at the table where it first is too deep.
  std::string chain;
  for (int i = 0; i <= kMaxDepth + 1; ++i) {
    chain += "table T" + std::to_string(i) + ": d2\n1-2 x";
    if (i <= kMaxDepth) chain += " [T" + std::to_string(i + 1) + "]";
    chain += "\n";
  }
  const Parsed deep = Parse(chain);
  ASSERT_EQ(deep.problems.size(), 1u) << Shown(deep.problems);
  EXPECT_EQ(deep.problems[0].code, Code::kTooDeep);
  EXPECT_EQ(deep.problems[0].line, 1);
  // Without T0 the chain has one reference fewer, exactly `kMaxDepth` of them, and must be
  // accepted.
  chain.erase(0, chain.find("table T1:"));
  EXPECT_TRUE(Parse(chain).problems.empty()) << Shown(Parse(chain).problems);

  // Nesting multiplies: ten tables of ten references each would draw 10^10 dice.
  std::string wide;
  // W9 draws 10 dice, W8 draws 10 × 10, and so on up to 10^10 for W0. The file itself holds only
  // 90 references and 10 dice, so the bounds on pieces and depth do not catch it; the multiplied
  // total has to.
  for (int i = 0; i < 10; ++i) {
    wide += "table W" + std::to_string(i) + ": d2\n1-2";
    for (int k = 0; k < 10; ++k) wide += i < 9 ? " [W" + std::to_string(i + 1) + "]" : " {d6}";
    wide += "\n";
  }
  const Parsed large2 = Parse(wide);
  ASSERT_EQ(large2.problems.size(), 1u) << Shown(large2.problems);
  EXPECT_EQ(large2.problems[0].code, Code::kTooLarge);
}

TEST(HouseParse, EveryCodeHasItsOwnName) {
  std::vector<std::string_view> names;
  // Walks the codes by number and compares each name with those before it. The walk ends at
  // `kTooManyProblems`, so that code has to stay last: one placed after it would not be visited.
  for (int c = 0; c <= static_cast<int>(Code::kTooManyProblems); ++c) {
    const std::string_view name = CodeName(static_cast<Code>(c));
    EXPECT_NE(name, "unknown");
    for (const std::string_view other : names) EXPECT_NE(name, other);
    names.push_back(name);
  }
}

}  // namespace
}  // namespace quendrel::house
