// The table set as the session rolls it: where a file places its tables, and a house
// table's encounter written one die at a time in reading order.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "house/house_tables.h"
#include "record/names.h"

namespace quendrel::house {
namespace {

// The dice of a number or a count, one at a time, then the bonus.
int Sum(Desk& desk, const Piece& piece) {
  int sum = 0;
  for (int i = 0; i < piece.count; ++i) sum += desk.d(piece.sides, piece.what);
  return sum + piece.bonus;
}

// Rolls the table's die and writes its row from `line` on: a row's further lines, and
// those of the tables it names, start lines of their own, and the text after a table
// named goes on on the last of them.
void RollRow(Desk& desk, const HouseTable& table, std::string*& line) {
  const HouseRow& row = table.RowOf(desk.d(table.die, table.name));
  bool first = true;
  for (const std::vector<Piece>& pieces : row.lines) {
    if (!first) line = &desk.NewLine();
    first = false;
    for (const Piece& piece : pieces) {
      switch (piece.type) {
        case Piece::Type::kText: line->append(piece.text); break;
        case Piece::Type::kNumber: AppendNumber(*line, Sum(desk, piece)); break;
        case Piece::Type::kCount: {
          const int count = Sum(desk, piece);
          Append(*line, count, ' ', count == 1 ? piece.text : piece.many);
          break;
        }
        case Piece::Type::kTable: RollRow(desk, *piece.table, line); break;
      }
    }
  }
}

constexpr std::array<std::string_view, 4> kSettings{"Town", "Poor Quarter", "Merchant Quarter",
                                                    "Wealthy Quarter"};
constexpr std::array<std::string_view, 2> kStreets{"Main Street", "Lesser Street"};
constexpr std::array<std::string_view, 3> kLights{"Day", "Evening", "Night"};

// The item a name is, compared as the kinds' names are, or -1.
template <std::size_t N>
int ItemOf(const std::array<std::string_view, N>& items, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (SameName(items[i], name)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

void WriteHouseEncounter(Desk& desk, const PlacedKind& kind) {
  const auto& table = *static_cast<const HouseTable*>(kind.context);
  desk.Heading(table.heading);
  desk.Line("");
  std::string* line = &desk.NewLine();
  RollRow(desk, table, line);
}

const HouseRow& HouseTable::RowOf(int face) const {
  const auto row = std::partition_point(rows.begin(), rows.end(),
                                        [face](const HouseRow& r) { return r.to < face; });
  if (face < 1 || face > die || row == rows.end()) FaceOffTheTable(face, die, name);
  return *row;
}

const PlacedKind* TableSet::Find(const LocationTable& table, int roll) const {
  const LocationTable* first = LocationTables().data();
  if (&table < first || &table >= first + placing_.size() || roll < 1 || roll > 100) {
    return nullptr;
  }
  return placing_[static_cast<std::size_t>(&table - first)][static_cast<std::size_t>(roll - 1)];
}

// Whether two names are one to a person typing them on a command line: only letters
// (any case) and digits count, so "thieves-guild" is "Thieves' Guild".
bool SameTableName(std::string_view a, std::string_view b) {
  const auto counted = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           static_cast<unsigned char>(c) >= 0x80;
  };
  std::size_t i = 0, j = 0;
  while (true) {
    while (i < a.size() && !counted(a[i])) ++i;
    while (j < b.size() && !counted(b[j])) ++j;
    if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
    if (AsciiLower(a[i++]) != AsciiLower(b[j++])) return false;
  }
}

const HouseTable* TableSet::TableNamed(std::string_view name) const {
  for (const HouseTable& table : tables_) {
    if (SameTableName(table.name, name)) return &table;
  }
  return nullptr;
}

bool TableSet::PlacesOn(const LocationTable& table) const {
  for (int roll = 1; roll <= 100; ++roll) {
    if (Find(table, roll) != nullptr) return true;
  }
  return false;
}

std::string_view CodeName(Code code) {
  switch (code) {
    case Code::kFileTooLarge: return "file-too-large";
    case Code::kBadUtf8: return "bad-utf8";
    case Code::kControlCharacter: return "control-character";
    case Code::kUnknownLine: return "unknown-line";
    case Code::kBadTableLine: return "bad-table-line";
    case Code::kBadName: return "bad-name";
    case Code::kBadDie: return "bad-die";
    case Code::kDuplicateTable: return "duplicate-table";
    case Code::kTooManyTables: return "too-many-tables";
    case Code::kTooManyRows: return "too-many-rows";
    case Code::kTooManyPieces: return "too-many-pieces";
    case Code::kRowOutsideTable: return "row-outside-table";
    case Code::kContinuationOutsideRow: return "continuation-outside-row";
    case Code::kBadFaces: return "bad-faces";
    case Code::kFaceOffDie: return "face-off-die";
    case Code::kGap: return "gap";
    case Code::kOverlap: return "overlap";
    case Code::kEmptyTable: return "empty-table";
    case Code::kUnclosed: return "unclosed";
    case Code::kBadDice: return "bad-dice";
    case Code::kTooManyDice: return "too-many-dice";
    case Code::kTooManySides: return "too-many-sides";
    case Code::kCountWithoutForms: return "count-without-forms";
    case Code::kUnknownTable: return "unknown-table";
    case Code::kReachesItself: return "reaches-itself";
    case Code::kTooDeep: return "too-deep";
    case Code::kTooLarge: return "too-large";
    case Code::kUnknownPlace: return "unknown-place";
    case Code::kUnknownTarget: return "unknown-target";
    case Code::kPlaceOverlap: return "place-overlap";
    case Code::kTooManyProblems: return "too-many-problems";
  }
  return "unknown";
}

const LocationTable* LocationTableNamed(std::string_view name) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t comma = name.find(',', start);
    parts.push_back(name.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  Selections selections;
  if (parts.size() == 2) {
    // Only the Town goes without its street: its two streets share one table.
    selections = {ItemOf(kSettings, parts[0]), 0, ItemOf(kLights, parts[1])};
    if (selections.Setting != 0) return nullptr;
  } else if (parts.size() == 3) {
    selections = {ItemOf(kSettings, parts[0]), ItemOf(kStreets, parts[1]),
                  ItemOf(kLights, parts[2])};
  } else {
    return nullptr;
  }
  return ChooseTable(selections);
}

std::string PlaceName(const LocationTable& table) {
  for (const Selections& selections : AllSelections()) {
    if (ChooseTable(selections) != &table) continue;
    std::string name(kSettings[static_cast<std::size_t>(selections.Setting)]);
    if (selections.Setting != 0) {
      name.append(", ").append(kStreets[static_cast<std::size_t>(selections.Street)]);
    }
    return name.append(", ").append(kLights[static_cast<std::size_t>(selections.Light)]);
  }
  return std::string(table.name);
}

Loaded LoadFile(const std::string& path) {
  Loaded loaded;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    loaded.error = std::strerror(errno);
    return loaded;
  }
  // One byte past the bound tells a file too large without reading the rest of it.
  std::string text;
  char buffer[65536];
  while (text.size() <= kMaxFileBytes) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    text.append(buffer, got);
    if (got < sizeof buffer) break;
  }
  const bool failed = std::ferror(file) != 0;
  const int cause = errno;
  std::fclose(file);
  if (failed) {
    loaded.error = std::strerror(cause);
    return loaded;
  }
  if (text.size() > kMaxFileBytes) {
    loaded.parsed.problems.push_back({1, 1, Code::kFileTooLarge,
                                      "the file is larger than a house file may be: at most " +
                                          std::to_string(kMaxFileBytes) + " bytes (" +
                                          std::to_string(kMaxFileBytes / 1024 / 1024) + " MiB)"});
    return loaded;
  }
  loaded.parsed = Parse(text);
  return loaded;
}

}  // namespace quendrel::house
