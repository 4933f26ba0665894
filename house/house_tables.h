// The game master's own tables: a plain UTF-8 text file of tables and placings (see
// docs/house-tables.md), read into a set the session rolls beside the built-in kinds,
// or into the list of what is wrong with it, each problem with its line and column.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/desk.h"
#include "engine/location_tables.h"
#include "engine/placed_kinds.h"

namespace quendrel::house {

// The bounds of a file, each refused with its own message. They keep a file that is
// shared around from taking the program's memory or time, and are far above what a
// town's tables need.
inline constexpr std::size_t kMaxFileBytes = std::size_t{4} << 20;  // the whole file, 4 MiB
inline constexpr std::size_t kMaxTables = 1000;                     // tables in a file
inline constexpr std::size_t kMaxRows = 100'000;                    // rows of all its tables
// Dice, counts and tables named in all rows: what the file's tables take in memory
// grows with them, some hundred bytes each.
inline constexpr std::size_t kMaxPieces = 250'000;
inline constexpr int kMaxDepth = 16;               // tables inside tables, [A] in [B] in ...
inline constexpr int kMaxDicePerExpression = 100;  // the 100 of {100d6}
inline constexpr int kMaxSides = 1000;             // the largest die, of a table or in {}
inline constexpr int kMaxBonus = 1'000'000;        // the 5 of {d6+5}
// What one encounter of a placed table can come to at most, worked out from the file:
// nesting multiplies, so a short file could otherwise ask for millions of dice.
inline constexpr std::size_t kMaxDrawsPerEncounter = 10'000;
inline constexpr std::size_t kMaxEncounterBytes = std::size_t{256} << 10;  // 256 KiB
inline constexpr std::size_t kMaxProblems = 50;  // problems reported; the rest summed up

// What is wrong, as a program tests it; the message says it to a game master.
enum class Code {
  kFileTooLarge,
  kBadUtf8,
  kControlCharacter,
  kUnknownLine,
  kBadTableLine,
  kBadName,
  kBadDie,
  kDuplicateTable,
  kTooManyTables,
  kTooManyRows,
  kTooManyPieces,
  kRowOutsideTable,
  kContinuationOutsideRow,
  kBadFaces,
  kFaceOffDie,
  kGap,
  kOverlap,
  kEmptyTable,
  kUnclosed,
  kBadDice,
  kTooManyDice,
  kTooManySides,
  kCountWithoutForms,
  kUnknownTable,
  kReachesItself,
  kTooDeep,
  kTooLarge,  // an encounter that could draw or write more than the bounds
  kUnknownPlace,
  kUnknownTarget,
  kPlaceOverlap,
  kTooManyProblems,
};

// The code as a word, for the web module and the tests: "gap", "unknown-table".
std::string_view CodeName(Code code);

struct Problem {
  int line;    // from 1
  int column;  // from 1, in characters
  Code code;
  std::string message;
};

// A piece of a row's text, in reading order.
struct HouseTable;
struct Piece {
  enum class Type : std::uint8_t {
    kText,    // `text` as it stands
    kNumber,  // count dice of `sides`, summed, plus bonus; drawn as `what`
    kCount,   // the same, then a space and the form that fits: `text` or `many`
    kTable,   // the row of `table` rolled there
  };
  Type type = Type::kText;
  std::string text;
  std::string many;
  std::string what;  // the dice's name in the draws
  int count = 0;
  int sides = 0;
  int bonus = 0;
  const HouseTable* table = nullptr;
  // Where the piece stands in the file, for what the checks that follow the reading say.
  int line = 0;
  int column = 0;
};

struct HouseRow {
  int from = 0;
  int to = 0;
  // The row's first line, and each continuation line, as pieces.
  std::vector<std::vector<Piece>> lines;
};

struct HouseTable {
  std::string name;
  std::string heading;  // " " and the name: what follows the d100 in the heading
  int die = 0;
  int line = 0;  // where it starts in the file
  std::vector<HouseRow> rows;
  PlacedKind placed;  // the table as an encounter kind, where the file places it

  const HouseRow& RowOf(int face) const;
};

// A file read without a problem: its tables and where it places them. It stays where it
// is made (the draws of its encounters name its tables by views into it): hold it by the
// shared pointer Parse gives.
class TableSet final : public PlacedKinds {
 public:
  TableSet() = default;
  TableSet(const TableSet&) = delete;
  TableSet& operator=(const TableSet&) = delete;

  const PlacedKind* Find(const LocationTable& table, int roll) const override;

  // The file's text with its line ends as LF (and no byte-order mark), which the digest
  // is of: what an evening keeps to roll with the same tables again.
  const std::string& Text() const { return text_; }
  // SHA-256 of Text(), in hex: the records' "tables".
  const std::string& Digest() const { return digest_; }

  std::span<const HouseTable> Tables() const { return tables_; }
  // The first table of that name, as --kind takes it: only letters (in any case) and
  // digits compared, so "thieves-guild" names "Thieves' Guild"; null where there is none.
  const HouseTable* TableNamed(std::string_view name) const;
  // Whether the file places anything on the table.
  bool PlacesOn(const LocationTable& table) const;

 private:
  friend struct Parser;
  std::string text_;
  std::string digest_;
  std::vector<HouseTable> tables_;
  std::array<PlacedKind, kKindCount> builtins_{};  // a built-in kind moved by a place row
  // For each location table and roll, what is placed there, or null.
  std::array<std::array<const PlacedKind*, 100>, 21> placing_{};
};

// The file read: the set, or the problems (at most kMaxProblems of them, and then one
// kTooManyProblems), in the order of their lines.
struct Parsed {
  std::shared_ptr<const TableSet> tables;
  std::vector<Problem> problems;
};

Parsed Parse(std::string_view text);

// A file read from disk and parsed. A file that cannot be read gives `error` (its cause,
// such as "No such file or directory"), and nothing else; one larger than kMaxFileBytes
// is not read past the bound and gives its problem.
struct Loaded {
  Parsed parsed;
  std::optional<std::string> error;
};
Loaded LoadFile(const std::string& path);

// The location table named as the window names its items ("Poor Quarter, Lesser Street,
// Night", "Town, Day"), or null.
const LocationTable* LocationTableNamed(std::string_view name);
// The same table as a place line names it.
std::string PlaceName(const LocationTable& table);

}  // namespace quendrel::house
