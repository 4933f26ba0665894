// Reads a house file line by line into its tables and placings, noting every problem
// with its line and column; then checks what needs the whole file (the names a row or a
// place row gives, tables that reach themselves, nesting and the size of an encounter).
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "house/digest.h"
#include "house/house_tables.h"
#include "record/names.h"

namespace quendrel::house {

// Declared here because Finish stores its address in the kind of each house table.
void WriteHouseEncounter(Desk& desk, const PlacedKind& kind);

namespace {

constexpr std::size_t kNoTable = std::numeric_limits<std::size_t>::max();

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
  return lower;
}

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t Utf8Length(std::string_view text) {
  const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const auto in = [](unsigned char value, unsigned char low, unsigned char high) {
    return value >= low && value <= high;
  };
  const unsigned char lead = byte(0);
  // Reads the first byte unchecked, so the text must not be empty; ReadLine asks only while bytes
  // of the line remain.
  if (lead < 0x80) return 1;
  // A lead of 0xC0 or 0xC1 falls through to 0, since it could only spell an ASCII character in two
  // bytes where one is enough.
  if (in(lead, 0xC2, 0xDF)) return text.size() >= 2 && in(byte(1), 0x80, 0xBF) ? 2 : 0;
  if (in(lead, 0xE0, 0xEF)) {
    // After 0xE0 a second byte below 0xA0 would be an overlong form, and after 0xED one above 0x9F
    // would be a surrogate half; neither is well-formed UTF-8.
    const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = lead == 0xED ? 0x9F : 0xBF;
    return text.size() >= 3 && in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) ? 3 : 0;
  }
  if (in(lead, 0xF0, 0xF4)) {
    // The same narrowing for four bytes: 0xF0 needs at least 0x90 to avoid an overlong form, and
    // 0xF4 at most 0x8F to stay within U+10FFFF.
    const unsigned char low = lead == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = lead == 0xF4 ? 0x8F : 0xBF;
    return text.size() >= 4 && in(byte(1), low, high) && in(byte(2), 0x80, 0xBF) &&
                   in(byte(3), 0x80, 0xBF)
               ? 4
               : 0;
  }
  return 0;
}

// Digits as a number; a number too long for any face or die is taken as one past every
// bound, so that the bound's message names it.
int Number(std::string_view digits) {
  // Nine digits come to 999999999 at most, which an int of 32 bits holds; a tenth could overflow
  // it in the loop below.
  if (digits.size() > 9) return std::numeric_limits<int>::max();
  int value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Faces(int from, int to) {
  return from == to ? "face " + std::to_string(from)
                    : "faces " + std::to_string(from) + "-" + std::to_string(to);
}

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// The nearest of `names` to `name`, if one is near enough to be a slip of the keys.
std::optional<std::string_view> Nearest(std::string_view name,
                                        const std::vector<std::string_view>& names) {
  // No suggestion is sought for a long name, which bounds the work of comparing it with all the
  // candidates.
  if (name.size() > 80) return std::nullopt;
  // A third of the name may differ, but at least two edits are allowed: a name of 5 bytes has a
  // limit of 2, one of 12 has a limit of 4.
  const std::size_t limit = std::max<std::size_t>(2, name.size() / 3);
  std::optional<std::string_view> best;
  // Starting one past the limit turns away a candidate that is too far off, and the strict
  // comparison below leaves a tie with the earlier candidate.
  std::size_t bestDistance = limit + 1;
  for (const std::string_view candidate : names) {
    const std::size_t distance = EditDistance(name, candidate, limit);
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

std::string DidYouMean(std::optional<std::string_view> nearest) {
  return nearest ? "; did you mean " + Quoted(*nearest) + "?" : "";
}

// A dice expression as the draws name it: "2d6", "d4+1", "3d6-2".
std::string DiceText(int count, int sides, int bonus) {
  std::string text = count > 1 ? std::to_string(count) : "";
  text += 'd';
  text += std::to_string(sides);
  if (bonus > 0) text += "+" + std::to_string(bonus);
  // A negative number brings its own minus sign, so nothing is put before it: a bonus of -2 on 3d6
  // gives "3d6-2".
  if (bonus < 0) text += std::to_string(bonus);
  return text;
}

}  // namespace

// Read goes through the text line by line and must be followed by Resolve, then CheckReach, and,
// if no problem was noted, Finish. The later steps hold pointers into the set's tables, so no
// table may be added once Read is done.
struct Parser {
  explicit Parser(TableSet& set_) : set(set_) {}

  TableSet& set;
  std::vector<Problem> problems;
  bool overflow = false;

  // The line being read, for the columns of what is found in it.
  std::string_view line;
  int lineNumber = 0;

  // The block being read: a table, a place, or one whose heading was wrong (its rows are
  // read for their own problems but not held against anything).
  enum class Block { kNone, kTable, kPlace, kSkipped };
  Block block = Block::kNone;
  // An index and not a pointer, because adding a table may move those already there. It is
  // kNoTable outside a table, so Current() may be called only while block is kTable.
  std::size_t table = kNoTable;
  int nextFace = 1;  // the face the table's next row should start at
  // A row of the table whose faces could not be read: the faces after it are not checked,
  // which would only say again what is said.
  bool facesUnknown = false;
  // Runs in step with the current table's rows: both gain an entry in Row, and TableHeading clears
  // this one for the new table.
  std::vector<int> rowLines;     // the line of each row of the current table
  std::size_t place = kNoTable;  // index of the location table
  // Counts table rows over the whole file, against kMaxRows; place rows are not counted here.
  std::size_t rows = 0;
  bool tooManyTablesSaid = false;
  bool tooManyRowsSaid = false;

  // Holds the tables that were accepted, so a heading turned away leaves its name free for a later
  // one.
  std::map<std::string, std::size_t> byName;  // lower-case name to table

  // Kept until Resolve, because the target may be a table that stands further down the file. The
  // location is an index into LocationTables(), and the faces have already been held to 1 to 100.
  struct PlaceRow {
    std::size_t location;
    int from, to;
    std::string target;
    int line, column;
  };
  std::vector<PlaceRow> placeRows;

  // Columns are asked for from left to right along a line, so counting goes on from the
  // last one asked for: a long line of many dice is counted once, not once a die.
  int Column(std::size_t byte) {
    if (columnLine != lineNumber || byte < columnByte) {
      columnLine = lineNumber;
      columnByte = 0;
      column = 1;
    }
    for (; columnByte < byte && columnByte < line.size(); ++columnByte) {
      // Bytes of the form 10xxxxxx continue a character already counted, so they do not move the
      // column.
      if ((static_cast<unsigned char>(line[columnByte]) & 0xC0) != 0x80) ++column;
    }
    return column;
  }
  int columnLine = 0;
  std::size_t columnByte = 0;
  int column = 1;
  std::size_t pieceCount = 0;  // dice, counts and tables of all rows so far
  bool tooManyPiecesSaid = false;

  // Counts a piece of dice or a table: past the bound, said once, and the row's text is
  // read no further.
  bool CountPiece(std::size_t byte) {
    // The piece that passes the bound still counts, so later rows also stop at their first piece
    // of dice or table, without saying it again.
    if (++pieceCount <= kMaxPieces) return true;
    if (!tooManyPiecesSaid) {
      Here(byte, Code::kTooManyPieces,
           "a house file holds at most " + std::to_string(kMaxPieces) +
               " dice, counts and tables in its rows");
    }
    tooManyPiecesSaid = true;
    return false;
  }

  // Whether another problem would only be counted: what it would say is not worked out.
  bool Full() const { return problems.size() >= kMaxProblems; }
  // The byte offset of a view into the current line.
  std::size_t At(std::string_view part) const {
    // The part must be a view into the line itself, never into a copy. Trim keeps to this, since
    // it only narrows the view it is given, even down to an empty one.
    return static_cast<std::size_t>(part.data() - line.data());
  }

  void Add(int at, int column, Code code, std::string message) {
    // Problems past the bound are dropped, and the flag is what tells Parse to add a closing note
    // that there were more.
    if (problems.size() >= kMaxProblems) {
      overflow = true;
      return;
    }
    problems.push_back({at, column, code, std::move(message)});
  }
  // For problems in the line being read. What is found later, in EndBlock, Resolve or Walk, goes
  // through Add with a line and column kept from before.
  void Here(std::size_t byte, Code code, std::string message) {
    Add(lineNumber, Column(byte), code, std::move(message));
  }

  HouseTable& Current() { return set.tables_[table]; }

  void Read(std::string_view text) {
    std::size_t start = 0;
    // The bound is inclusive so that empty text, or the empty piece after a last line end, is
    // still read as a blank line: "a\n" gives "a" and then "". The break below ends the loop
    // there.
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      line = text.substr(start, end - start);
      ++lineNumber;
      ReadLine();
      if (end == text.size()) break;
      start = end + 1;
    }
    // No heading follows the last block, so its faces are checked here.
    EndBlock();
  }

  void ReadLine() {
    // A line that is not text is said once and read no further: what else it holds would
    // be quoted in messages, and a control character reaching a terminal can command it.
    // A row skipped so leaves its table's faces unchecked.
    for (std::size_t i = 0; i < line.size();) {
      const std::size_t length = Utf8Length(line.substr(i));
      if (length == 0) {
        Here(i, Code::kBadUtf8,
             "this line is not UTF-8 text here: save the file as UTF-8 in your editor");
        // The line may have held a row of this table, and checking the faces after it would then
        // report a gap that is not in the file.
        facesUnknown = facesUnknown || block == Block::kTable;
        return;
      }
      const auto lead = static_cast<unsigned char>(line[i]);
      const bool control = (lead < 0x20 && lead != '\t') || lead == 0x7F ||
                           (lead == 0xC2 && static_cast<unsigned char>(line[i + 1]) < 0xA0);
      if (control) {
        Here(i, Code::kControlCharacter,
             "this line holds a control character, which an editor does not show and a "
             "terminal may take for a command: delete it");
        facesUnknown = facesUnknown || block == Block::kTable;
        return;
      }
      i += length;
    }
    std::size_t first = 0;
    while (first < line.size() && IsSpace(line[first])) ++first;
    // A blank line or a comment leaves the block as it is, so a table's rows may have either
    // between them.
    if (first == line.size()) return;
    // Tested before the indent, so an indented "#" line is a comment and not a continuation of the
    // row above.
    if (line[first] == '#') return;
    if (first > 0) return Continuation(Trim(line));
    // Keyword has made sure that a space or tab follows the five letters, so the rest starts at
    // byte 6 and may be empty.
    if (Keyword("table")) return TableHeading(line.substr(6));
    if (Keyword("place")) return PlaceHeading(line.substr(6));
    if (IsDigit(line[0])) return Row();
    Here(0, Code::kUnknownLine,
         "this line is neither a table, a place nor a row: a table starts \"table NAME: dN\", "
         "a place \"place Poor Quarter, Lesser Street, Night\", a row with its faces, such as "
         "\"1-3\"; a line that goes on from the row above starts with a space");
  }

  bool Keyword(std::string_view word) const {
    return line.size() > word.size() && Lower(line.substr(0, word.size())) == word &&
           IsSpace(line[word.size()]);
  }

  // Ends the table or place being read: a table's faces must reach its die.
  void EndBlock() {
    // Says nothing of a skipped block, nor of a table with a row that could not be read. For the
    // others, nextFace is one past the highest face reached, so a d6 whose rows end at 4 has
    // nextFace 5 and is told that faces 5-6 have no row.
    if (block == Block::kTable && !facesUnknown) {
      const HouseTable& current = Current();
      if (current.rows.empty()) {
        Add(current.line, 1, Code::kEmptyTable,
            Quoted(current.name) + " has no rows: give each face of its d" +
                std::to_string(current.die) + " a row, such as \"1-" + std::to_string(current.die) +
                " ...\"");
      } else if (nextFace <= current.die) {
        Add(current.line, 1, Code::kGap,
            Faces(nextFace, current.die) + " of " + Quoted(current.name) +
                (nextFace == current.die ? " has" : " have") + " no row: its rows end at " +
                std::to_string(nextFace - 1) + ", and its die is a d" +
                std::to_string(current.die));
      }
    }
    block = Block::kNone;
    table = kNoTable;
    place = kNoTable;
  }

  void TableHeading(std::string_view rest) {
    // Must come before anything changes block or table, since it checks the table these still
    // point at.
    EndBlock();
    // Holds until the heading has passed all its checks. Each early return below so leaves the
    // block skipped, and its rows are not blamed for standing outside a table or added to the
    // table before.
    block = Block::kSkipped;
    // The last colon parts name from die, so a name may hold colons itself: "Docks: night: d6" is
    // the table "Docks: night" with a d6.
    const std::size_t colon = rest.rfind(':');
    const std::string_view name = Trim(rest.substr(0, colon == std::string_view::npos ? 0 : colon));
    if (colon == std::string_view::npos || name.empty()) {
      Here(0, Code::kBadTableLine,
           "a table starts with its name and its die, such as \"table Stolen goods: d20\"");
      return;
    }
    if (name.find_first_of("[]{}") != std::string_view::npos) {
      Here(At(name), Code::kBadName,
           "a table's name cannot hold [ ] { or }, which mark dice and tables in a row");
      return;
    }
    // The click's d100 goes by this name in the draws, and readers of a record count on
    // it: a table of that name would pass for the click's die.
    if (Lower(name) == "location table") {
      Here(At(name), Code::kBadName,
           "a table cannot be named \"location table\": the draws name the click's d100 so");
      return;
    }
    const std::string_view die = Trim(rest.substr(colon + 1));
    // The size is tested first, so a lone "d" or nothing at all is not read past its end. Digits
    // too many for an int come back from Number as a value above kMaxSides and fail the bound
    // below.
    const bool shaped = die.size() >= 2 && (die[0] == 'd' || die[0] == 'D') &&
                        std::all_of(die.begin() + 1, die.end(), IsDigit);
    const int sides = shaped ? Number(die.substr(1)) : 0;
    if (!shaped || sides < 2 || sides > kMaxSides) {
      Here(die.empty() ? At(rest) + colon + 1 : At(die), Code::kBadDie,
           "a table's die is d2 to d" + std::to_string(kMaxSides) + ", such as d6 or d20; not \"" +
               std::string(die) + "\"");
      return;
    }
    // Names are compared in lower case, so "Stolen Goods" and "stolen goods" are one table, while
    // messages keep the spelling of the heading.
    const std::string key = Lower(name);
    if (const auto found = byName.find(key); found != byName.end()) {
      const HouseTable& other = set.tables_[found->second];
      Here(At(name), Code::kDuplicateTable,
           "there is already a table " + Quoted(other.name) + ", at line " +
               std::to_string(other.line) + ": each table has a name of its own");
      return;
    }
    if (set.tables_.size() >= kMaxTables) {
      if (!tooManyTablesSaid) {
        Here(0, Code::kTooManyTables,
             "a house file holds at most " + std::to_string(kMaxTables) + " tables");
      }
      tooManyTablesSaid = true;
      return;
    }
    // The size before the table is added is the index it is about to get, so this line has to stay
    // ahead of emplace_back.
    byName.emplace(key, set.tables_.size());
    HouseTable& added = set.tables_.emplace_back();
    added.name = name;
    added.heading = " " + added.name;
    added.die = sides;
    added.line = lineNumber;
    block = Block::kTable;
    table = set.tables_.size() - 1;
    nextFace = 1;
    // A row that could not be read in an earlier block, even a place or a skipped one, has no
    // bearing on this table.
    facesUnknown = false;
    rowLines.clear();
  }

  void PlaceHeading(std::string_view rest) {
    EndBlock();
    block = Block::kSkipped;
    const std::string_view name = Trim(rest);
    const LocationTable* found = LocationTableNamed(name);
    if (found == nullptr) {
      Here(name.empty() ? 0 : At(name), Code::kUnknownPlace,
           "there is no location table " + Quoted(name) +
               ": name it as the window's items read, a setting, a street and a light, such as "
               "\"Poor Quarter, Lesser Street, Night\" (the Town's two streets share one: "
               "\"Town, Day\")");
      return;
    }
    block = Block::kPlace;
    // The position of the found entry among the location tables, which is how placeRows and the
    // set's placings are indexed.
    place = static_cast<std::size_t>(found - LocationTables().data());
  }

  // The faces a row starts with: "4", "1-3" (or with an en dash, as printed tables have
  // it). Gives the offset of the text after them, or nothing, said.
  std::optional<std::size_t> ReadFaces(int& from, int& to) {
    std::size_t i = 0;
    const auto digits = [&] {
      const std::size_t begin = i;
      while (i < line.size() && IsDigit(line[i])) ++i;
      return line.substr(begin, i - begin);
    };
    from = to = Number(digits());
    std::size_t j = i;
    while (j < line.size() && IsSpace(line[j])) ++j;
    std::size_t dash = 0;
    if (j < line.size() && line[j] == '-') dash = 1;
    // The en dash is three bytes in UTF-8. Since j is at most the line's size, substr gives a
    // shorter view near the end and does not throw.
    if (line.substr(j, 3) == "\xE2\x80\x93") dash = 3;
    // A dash after the first face counts as part of the faces even with spaces before it, so a
    // row's text cannot open with one: "4 - x" is refused for want of a second face.
    if (dash != 0) {
      i = j + dash;
      while (i < line.size() && IsSpace(line[i])) ++i;
      const std::string_view upper = digits();
      if (upper.empty()) {
        Here(j, Code::kBadFaces, "a row's faces are one face or two with a dash, such as 1-3");
        return std::nullopt;
      }
      to = Number(upper);
    }
    // The faces may end the line, which leaves the row an empty text, but they may not run into a
    // word: "1-3x" is refused at the x.
    if (i < line.size() && !IsSpace(line[i])) {
      Here(i, Code::kBadFaces,
           "a row starts with its face or faces, such as 4 or 1-3, then a space and its text");
      return std::nullopt;
    }
    if (from > to) {
      Here(0, Code::kBadFaces,
           "the faces " + std::to_string(from) + "-" + std::to_string(to) +
               " run backwards: write the lower first, " + std::to_string(to) + "-" +
               std::to_string(from));
      return std::nullopt;
    }
    return i;
  }

  void Row() {
    if (block == Block::kNone) {
      Here(0, Code::kRowOutsideTable,
           "this row belongs to no table: start the table above it with \"table NAME: dN\"");
      return;
    }
    int from = 0, to = 0;
    const std::optional<std::size_t> after = ReadFaces(from, to);
    if (!after) {
      // The table's face checks stop from here on, as this row may have covered faces that would
      // now seem to be missing.
      facesUnknown = true;
      return;
    }
    const std::string_view text = Trim(line.substr(*after));
    // Comes after ReadFaces, so a row under a wrong heading still has badly written faces
    // reported, and nothing more.
    if (block == Block::kSkipped) return;
    if (block == Block::kPlace) return PlaceRowAt(from, to, text);

    if (rows >= kMaxRows) {
      if (!tooManyRowsSaid) {
        Here(0, Code::kTooManyRows,
             "a house file holds at most " + std::to_string(kMaxRows) + " rows in all");
      }
      tooManyRowsSaid = true;
      // Skipping the rest of this table also keeps EndBlock from reporting a gap that the bound
      // itself has made. A later table is opened as usual and is skipped in turn at its first row,
      // without a second message.
      block = Block::kSkipped;
      return;
    }
    ++rows;
    HouseTable& current = Current();
    if (facesUnknown) {
      // Its faces were not read: nothing to hold them against.
    } else if (from < 1 || to > current.die) {
      Here(0, Code::kFaceOffDie,
           from < 1 ? std::string("faces start at 1")
                    : Faces(std::max(from, current.die + 1), to) + " is past the die: " +
                          Quoted(current.name) + " is rolled on a d" + std::to_string(current.die));
    } else if (from > nextFace) {
      Here(0, Code::kGap,
           Faces(nextFace, from - 1) + " of " + Quoted(current.name) +
               (nextFace == from - 1 ? " has" : " have") + " no row" +
               (rowLines.empty() ? std::string(": its rows start at 1")
                                 : ": the row above ends at " + std::to_string(nextFace - 1)));
    } else if (from < nextFace) {
      int overlapped = 0;
      for (std::size_t r = 0; r < current.rows.size(); ++r) {
        if (from >= current.rows[r].from && from <= current.rows[r].to) overlapped = rowLines[r];
      }
      Here(0, Code::kOverlap,
           Faces(from, std::min(to, nextFace - 1)) + " of " + Quoted(current.name) + " already " +
               (from == std::min(to, nextFace - 1) ? "has" : "have") + " a row, at line " +
               std::to_string(overlapped) + ": each face has one row");
    }
    // Held to the die and never moved back. On a d6, a row 5-9 has been told that it is past the
    // die and leaves nextFace at 7, so EndBlock does not also report a gap. A row of face 3 when
    // nextFace is 5 leaves it at 5.
    nextFace = std::max(nextFace, std::min(to, current.die) + 1);
    HouseRow& row = current.rows.emplace_back();
    row.from = from;
    row.to = to;
    rowLines.push_back(lineNumber);
    row.lines.push_back(ReadText(text));
  }

  void Continuation(std::string_view text) {
    if (block == Block::kSkipped) return;
    // The order of the tests matters: outside a table there is no current table to ask for its
    // rows.
    if (block != Block::kTable || Current().rows.empty()) {
      Here(At(text), Code::kContinuationOutsideRow,
           "a line that starts with a space goes on from a table's row, and there is no row "
           "above it to go on from; a row starts at the line's first character");
      return;
    }
    Current().rows.back().lines.push_back(ReadText(text));
  }

  void PlaceRowAt(int from, int to, std::string_view target) {
    // Resolve uses each face less one as an index into arrays of 100, so no row outside 1 to 100
    // may get into placeRows.
    if (from < 1 || to > 100) {
      Here(0, Code::kFaceOffDie,
           "a location table is rolled on a d100: its faces are 1 to 100, not " +
               std::to_string(from < 1 ? from : to));
      return;
    }
    if (target.empty()) {
      Here(line.size(), Code::kUnknownTarget,
           "a place row names what its faces give: a table of this file or a built-in kind, "
           "such as \"91-95 Thieves' Guild\"");
      return;
    }
    placeRows.push_back({place, from, to, std::string(target), lineNumber, Column(At(target))});
  }

  // A row's text as pieces: text, dice, counts and tables, in reading order.
  std::vector<Piece> ReadText(std::string_view text) {
    std::vector<Piece> pieces;
    // Joins plain characters to the text piece at the end, and starts a new one only after dice or
    // a table, so a run of text is one piece.
    const auto literal = [&pieces]() -> std::string& {
      if (pieces.empty() || pieces.back().type != Piece::Type::kText) pieces.emplace_back();
      return pieces.back().text;
    };
    for (std::size_t i = 0; i < text.size();) {
      const char c = text[i];
      // A backslash escapes only an opening brace, an opening bracket or another backslash; before
      // anything else it stands for itself. Closing marks need no escape, as outside dice and
      // table names they are plain text.
      if (c == '\\' && i + 1 < text.size() &&
          (text[i + 1] == '{' || text[i + 1] == '[' || text[i + 1] == '\\')) {
        literal() += text[i + 1];
        i += 2;
        continue;
      }
      if (c == '{' || c == '[') {
        const char close = c == '{' ? '}' : ']';
        // Takes the first closing mark, so nothing nests inside, and a backslash in there has no
        // special meaning.
        const std::size_t end = text.find(close, i + 1);
        const std::size_t byte = At(text) + i;
        if (end == std::string_view::npos) {
          Here(byte, Code::kUnclosed,
               std::string(c == '{' ? "this { opens dice that no } closes on this line"
                                    : "this [ opens a table's name that no ] closes on this line") +
                   "; write \\" + c + " for the character itself");
          return pieces;
        }
        const std::string_view inside = text.substr(i + 1, end - i - 1);
        Piece piece = c == '{' ? ReadDice(inside, byte) : ReadTableName(inside, byte);
        // The place is kept in the piece because Resolve and Walk report on it when the line has
        // long gone by.
        piece.line = lineNumber;
        piece.column = Column(byte);
        pieces.push_back(std::move(piece));
        if (!CountPiece(byte)) return pieces;
        i = end + 1;
        continue;
      }
      literal() += c;
      ++i;
    }
    return pieces;
  }

  Piece ReadTableName(std::string_view inside, std::size_t byte) {
    Piece piece;
    piece.type = Piece::Type::kTable;
    // Whether there is such a table is left to Resolve, as it may stand further down the file. An
    // empty name is reported here, and Resolve passes over it.
    piece.text = Trim(inside);
    if (piece.text.empty()) Here(byte, Code::kUnknownTable, "[] names no table: write [NAME]");
    return piece;
  }

  // Reads an optional count, a d, the sides and an optional signed bonus, then the word's forms if
  // any follow. After a problem it still returns a piece, which does no harm because tables are
  // given out only when there are no problems. "{2d4+1 rat|rats}" gives count 2, sides 4, bonus 1
  // and the two forms.
  Piece ReadDice(std::string_view inside, std::size_t byte) {
    Piece piece;
    piece.type = Piece::Type::kNumber;
    const std::string_view content = Trim(inside);
    std::size_t i = 0;
    const auto digits = [&] {
      const std::size_t begin = i;
      while (i < content.size() && IsDigit(content[i])) ++i;
      return content.substr(begin, i - begin);
    };
    const std::string_view count = digits();
    const bool d = i < content.size() && (content[i] == 'd' || content[i] == 'D');
    if (d) ++i;
    const std::string_view sides = digits();
    std::string_view bonus;
    int sign = 1;
    if (d && !sides.empty() && i < content.size() && (content[i] == '+' || content[i] == '-')) {
      sign = content[i] == '-' ? -1 : 1;
      ++i;
      bonus = digits();
      // One past the end is a mark that no good reading can reach. "d6+" so fails the shape test,
      // and rest is made empty instead of calling substr with an offset that would throw.
      if (bonus.empty()) i = content.size() + 1;  // a sign with no number: not dice
    }
    const std::string_view rest = i <= content.size() ? content.substr(i) : std::string_view{};
    // What follows the dice must be set off by a space, so "2d6x" is refused and not read as 2d6
    // with a word.
    const bool diceShaped =
        d && !sides.empty() && i <= content.size() && (rest.empty() || IsSpace(rest.front()));
    if (!diceShaped) {
      Here(byte, Code::kBadDice,
           "{" + std::string(inside) +
               "} is not dice: write dice as {2d6}, {d4+1} or {3d6-2}, a count as "
               "{2d4 cutpurse|cutpurses}; \\{ writes the character");
      return piece;
    }
    piece.count = count.empty() ? 1 : Number(count);
    piece.sides = Number(sides);
    // A bonus too great is cut to one past the bound, which keeps it small and still fails the
    // test below under either sign.
    piece.bonus = bonus.empty() ? 0 : sign * std::min(Number(bonus), kMaxBonus + 1);
    // The chain names one fault for each expression, the first that applies.
    if (piece.count < 1) {
      Here(byte, Code::kBadDice, "{" + std::string(inside) + "} rolls no die: roll at least one");
    } else if (piece.count > kMaxDicePerExpression) {
      Here(byte, Code::kTooManyDice,
           "{" + std::string(inside) + "} rolls " + std::string(count) +
               " dice; dice in braces roll at most " + std::to_string(kMaxDicePerExpression));
    } else if (piece.sides < 2) {
      Here(byte, Code::kBadDice,
           "a die has at least 2 sides, and {" + std::string(inside) + "} rolls a d" +
               std::string(sides));
    } else if (piece.sides > kMaxSides) {
      Here(byte, Code::kTooManySides,
           "{" + std::string(inside) + "} rolls a d" + std::string(sides) + "; a die has at most " +
               std::to_string(kMaxSides) + " sides");
    } else if (piece.bonus > kMaxBonus || piece.bonus < -kMaxBonus) {
      Here(byte, Code::kBadDice,
           "{" + std::string(inside) + "} adds more than " + std::to_string(kMaxBonus));
    }
    const std::string_view forms = Trim(rest);
    if (forms.empty()) {
      piece.what = Current().name + ": " + DiceText(piece.count, piece.sides, piece.bonus);
      return piece;
    }
    const std::size_t bar = forms.find('|');
    const std::string_view one = Trim(forms.substr(0, bar == std::string_view::npos ? 0 : bar));
    const std::string_view many =
        bar == std::string_view::npos ? std::string_view{} : Trim(forms.substr(bar + 1));
    // Exactly one bar with a word on both sides is wanted: "cutpurse", "cutpurse|" and "a|b|c" are
    // all refused.
    if (one.empty() || many.empty() || many.find('|') != std::string_view::npos) {
      Here(byte, Code::kCountWithoutForms,
           "a count gives its word's one and many forms, such as {2d4 cutpurse|cutpurses}, "
           "so that 1 reads \"1 cutpurse\"; {" +
               std::string(inside) + "} does not");
      return piece;
    }
    piece.type = Piece::Type::kCount;
    piece.text = one;
    piece.many = many;
    piece.what = many;
    return piece;
  }

  // What needs the whole file: the tables a row names, and the kinds a place row names.
  void Resolve() {
    // Views into the names held by the tables themselves, so they last as long as the set is not
    // changed.
    std::vector<std::string_view> names;
    for (const HouseTable& t : set.tables_) names.push_back(t.name);
    for (HouseTable& t : set.tables_) {
      for (HouseRow& row : t.rows) {
        for (std::vector<Piece>& pieces : row.lines) {
          for (Piece& piece : pieces) {
            // Pieces passed over here, and those whose name is not found, keep no table, and Walk
            // skips them.
            if (piece.type != Piece::Type::kTable || piece.text.empty()) continue;
            const auto found = byName.find(Lower(piece.text));
            if (found == byName.end()) {
              Add(piece.line, piece.column, Code::kUnknownTable,
                  "there is no table " + Quoted(piece.text) + " in this file" +
                      (Full() ? "" : DidYouMean(Nearest(piece.text, names))));
              continue;
            }
            piece.table = &set.tables_[found->second];
          }
        }
      }
    }

    std::vector<std::string_view> targets = names;
    for (const KindNames& kind : kKindNames) targets.emplace_back(kind.heading);
    // The line that placed each face of each location table. Zero can mean a free face because
    // lines are counted from 1.
    std::array<std::array<int, 100>, 21> placedAt{};
    for (const PlaceRow& row : placeRows) {
      const PlacedKind* kind = nullptr;
      // The file's own tables are looked up first, so a house table with the name of a built-in
      // kind takes its place in a place row.
      if (const auto found = byName.find(Lower(row.target)); found != byName.end()) {
        kind = &set.tables_[found->second].placed;
      } else if (const std::optional<Kind> builtin = KindByName(row.target)) {
        kind = &set.builtins_[static_cast<std::size_t>(*builtin)];
      } else {
        Add(row.line, row.column, Code::kUnknownTarget,
            "there is no table " + Quoted(row.target) +
                " in this file, and no built-in kind of that name" +
                (Full() ? "" : DidYouMean(Nearest(row.target, targets))));
        continue;
      }
      for (int face = row.from; face <= row.to; ++face) {
        int& at = placedAt[row.location][static_cast<std::size_t>(face - 1)];
        if (at != 0) {
          Add(row.line, 1, Code::kPlaceOverlap,
              "face " + std::to_string(face) + " of " + PlaceName(LocationTables()[row.location]) +
                  " is already placed, at line " + std::to_string(at) +
                  ": each face goes to one kind");
          // One message is enough for a row: if 10-20 meets an earlier 15-30, face 15 is named and
          // faces 16 to 20 are not.
          break;
        }
        at = row.line;
        set.placing_[row.location][static_cast<std::size_t>(face - 1)] = kind;
      }
    }
  }

  // Tables that reach themselves, and what a table's encounter can come to: how deep its
  // tables nest, how many dice it draws, how many bytes it writes, at most.
  struct Reach {
    enum class State : std::uint8_t { kNew, kOpen, kDone } state = State::kNew;
    bool circular = false;
    int depth = 0;
    std::size_t draws = 0;
    std::size_t bytes = 0;
  };
  std::vector<Reach> reach;
  // The tables open at the moment, outermost first, from which the chain in the message is read.
  std::vector<std::size_t> path;

  // Stops at the largest value instead of wrapping round. Tables that each name the next one twice
  // double the total at every level, and a wrapped sum could look small enough to pass.
  static std::size_t Plus(std::size_t a, std::size_t b) {
    return a > std::numeric_limits<std::size_t>::max() - b ? std::numeric_limits<std::size_t>::max()
                                                           : a + b;
  }

  void Walk(std::size_t index) {
    // This reference stays good through the calls below, because CheckReach gives reach its full
    // size before the first walk.
    Reach& self = reach[index];
    self.state = Reach::State::kOpen;
    path.push_back(index);
    const HouseTable& t = set.tables_[index];
    int depth = 0;
    std::size_t draws = 0;
    std::size_t bytes = 0;
    bool within = true;  // every table it names is within the bounds
    for (const HouseRow& row : t.rows) {
      // The pieces of one row are added up, since they are all written, while between rows the
      // largest counts, since a roll picks one.
      std::size_t rowDraws = 0;
      std::size_t rowBytes = 0;
      for (const std::vector<Piece>& pieces : row.lines) {
        rowBytes = Plus(rowBytes, 1);
        for (const Piece& piece : pieces) {
          switch (piece.type) {
            case Piece::Type::kText: rowBytes = Plus(rowBytes, piece.text.size()); break;
            case Piece::Type::kNumber:
              rowDraws = Plus(rowDraws, static_cast<std::size_t>(piece.count));
              rowBytes = Plus(rowBytes, 12);
              break;
            case Piece::Type::kCount:
              rowDraws = Plus(rowDraws, static_cast<std::size_t>(piece.count));
              // Either form may be the one written, so the longer is counted.
              rowBytes = Plus(rowBytes, 13 + std::max(piece.text.size(), piece.many.size()));
              break;
            case Piece::Type::kTable: {
              if (piece.table == nullptr) break;
              const auto target = static_cast<std::size_t>(piece.table - set.tables_.data());
              if (reach[target].state == Reach::State::kOpen) {
                std::string chain;
                // The target is open, so it is on the path, and the circle runs from there to the
                // end. With A naming B, B naming C and C naming B, the path is A, B, C and the
                // message reads B → C → B. B and C are marked here, and A when the walk returns to
                // it.
                const auto from = std::find(path.begin(), path.end(), target);
                for (auto step = from; step != path.end(); ++step) {
                  chain += Quoted(set.tables_[*step].name) + " → ";
                }
                chain += Quoted(piece.table->name);
                Add(piece.line, piece.column, Code::kReachesItself,
                    Quoted(piece.table->name) +
                        " reaches itself, and would be rolled for ever: " + chain);
                for (auto step = from; step != path.end(); ++step) reach[*step].circular = true;
                break;
              }
              if (reach[target].state == Reach::State::kNew) Walk(target);
              const Reach& next = reach[target];
              if (next.circular) {
                // The totals of a table in or above a circle are not complete, so it takes no part
                // in the bounds, and the circle has already been reported.
                self.circular = true;
                break;
              }
              within = within && next.depth <= kMaxDepth && next.draws <= kMaxDrawsPerEncounter &&
                       next.bytes <= kMaxEncounterBytes;
              // A table that names no other has depth 0, and one that names it has depth 1.
              depth = std::max(depth, next.depth + 1);
              rowDraws = Plus(rowDraws, next.draws);
              rowBytes = Plus(rowBytes, next.bytes);
              break;
            }
          }
        }
      }
      draws = std::max(draws, rowDraws);
      bytes = std::max(bytes, rowBytes);
    }
    self.depth = depth;
    // The one more is the roll on the table's own die. A row with {2d6} and a table that draws 1
    // comes to 3, and the table to 4.
    self.draws = Plus(draws, 1);
    self.bytes = Plus(bytes, t.heading.size() + 16);
    self.state = Reach::State::kDone;
    path.pop_back();
    // Said at the first table past a bound, not at every table above it.
    if (self.circular || !within) return;
    if (self.depth > kMaxDepth) {
      Add(t.line, 1, Code::kTooDeep,
          "the tables nest more than " + std::to_string(kMaxDepth) + " deep from " +
              Quoted(t.name) + ": a table inside a table inside a table, and so on");
    } else if (self.draws > kMaxDrawsPerEncounter || self.bytes > kMaxEncounterBytes) {
      Add(t.line, 1, Code::kTooLarge,
          "an encounter of " + Quoted(t.name) + " could draw more than " +
              std::to_string(kMaxDrawsPerEncounter) + " dice or write more than " +
              std::to_string(kMaxEncounterBytes / 1024) +
              " KiB: its rows name too many dice and tables");
    }
  }

  void CheckReach() {
    reach.assign(set.tables_.size(), {});
    for (std::size_t i = 0; i < set.tables_.size(); ++i) {
      // Tables already reached from an earlier one are done, so each is walked once however many
      // rows name it.
      if (reach[i].state == Reach::State::kNew) Walk(i);
    }
  }

  // A file without a problem: the tables become kinds, and the text its name.
  void Finish(std::string text) {
    for (HouseTable& t : set.tables_) {
      t.placed.name = t.name;
      t.placed.write = WriteHouseEncounter;
      t.placed.context = &t;
    }
    for (std::size_t k = 0; k < kKindCount; ++k) {
      set.builtins_[k].kind = static_cast<Kind>(k);
      set.builtins_[k].name = KindName(static_cast<Kind>(k));
    }
    // Taken from the normalised text, so the same file saved with CRLF or LF line ends has the
    // same digest. It must come before the text is moved away.
    set.digest_ = Sha256Hex(text);
    set.text_ = std::move(text);
  }
};

Parsed Parse(std::string_view text) {
  Parsed parsed;
  // Tested before the text is copied or read, so an oversized file costs nothing more than this
  // message.
  if (text.size() > kMaxFileBytes) {
    parsed.problems.push_back({1, 1, Code::kFileTooLarge,
                               "the file is " + std::to_string(text.size()) +
                                   " bytes, and a house file is at most " +
                                   std::to_string(kMaxFileBytes) + " (" +
                                   std::to_string(kMaxFileBytes / 1024 / 1024) + " MiB)"});
    return parsed;
  }
  // One text whatever the editor: no byte-order mark, line ends as LF.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string normal;
  normal.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A carriage return with or without a line feed after it becomes one line feed: "a\r\nb\rc"
    // turns into "a\nb\nc", and line numbers come out alike for all three styles.
    if (text[i] != '\r') {
      normal += text[i];
    } else {
      normal += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    }
  }

  // Made on the heap and handed over by pointer, so that the addresses Resolve and Finish put into
  // the set are still right after Parse returns.
  auto set = std::make_shared<TableSet>();
  Parser parser(*set);
  parser.Read(normal);
  // CheckReach follows the table pointers that Resolve fills in, so the two cannot change places.
  // Both run even when Read has noted problems, so that one pass reports as much as it can.
  parser.Resolve();
  parser.CheckReach();
  // One problem is enough to refuse the file: the caller gets either problems or tables, never
  // both.
  if (!parser.problems.empty()) {
    // By line and column, problems at one place in the order found: an insertion sort,
    // stable as std::stable_sort is, of at most kMaxProblems, is 4 KB less wasm than
    // stable_sort's merging.
    const auto before = [](const Problem& a, const Problem& b) {
      return a.line != b.line ? a.line < b.line : a.column < b.column;
    };
    for (auto it = parser.problems.begin(); it != parser.problems.end(); ++it) {
      std::rotate(std::upper_bound(parser.problems.begin(), it, *it, before), it, it + 1);
    }
    // Added after the sort, at the place of the last problem, so it stays at the end; the list may
    // so hold one more than kMaxProblems.
    if (parser.overflow) {
      parser.problems.push_back(
          {parser.problems.back().line, parser.problems.back().column, Code::kTooManyProblems,
           "there are more problems: these are the first " + std::to_string(kMaxProblems)});
    }
    parsed.problems = std::move(parser.problems);
    return parsed;
  }
  parser.Finish(std::move(normal));
  parsed.tables = std::move(set);
  return parsed;
}

}  // namespace quendrel::house
