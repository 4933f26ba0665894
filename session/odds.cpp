/*
 * Lists which d100 rolls reach each kind on a location table, as rows or as one line of JSON.
 * Built-in ranges are used as they stand unless a house set places something on the table. Then
 * OddsRows looks up every roll in both and the JSON is written from its rows.
 */
#include "session/odds.h"

#include "encounters/registry.h"
#include "house/house_tables.h"
#include "record/json_line.h"

namespace quendrel {

void AppendOddsJson(const LocationTable& table, std::string& out) {
  out.append(R"({"table":")").append(table.name).append(R"(","rows":[)");
  bool first = true;
  for (const KindRange& range : table.ranges) {
    out.append(first ? "" : ",").append(R"({"kind":")").append(EntryOf(range.kind).name);
    out.append(R"(","from":)").append(std::to_string(range.from));
    out.append(R"(,"to":)").append(std::to_string(range.to));
    // Both ends count, so 1 to 4 gives 4 - 1 + 1 = 4 rolls in a hundred.
    out.append(R"(,"percent":)").append(std::to_string(range.to - range.from + 1)) += '}';
    first = false;
  }
  out.append("]}");
}

std::vector<OddsRow> OddsRows(const LocationTable& table, const house::TableSet* tables) {
  std::vector<OddsRow> rows;
  if (tables == nullptr || !tables->PlacesOn(table)) {
    for (const KindRange& range : table.ranges) {
      rows.push_back({EntryOf(range.kind).name, range.from, range.to, false, range.kind});
    }
    return rows;
  }
  // Roll by roll: a placing may fall inside a built-in kind's range.
  for (int roll = 1; roll <= 100; ++roll) {
    const PlacedKind* placed = tables->Find(table, roll);
    const KindRange* range = table.Find(roll);
    if (placed == nullptr && range == nullptr) continue;
    // A placing wins over the built-in range, but one whose write is null stands for a built-in
    // kind and keeps that kind.
    const bool house = placed != nullptr && placed->write != nullptr;
    OddsRow row{placed != nullptr ? placed->name : EntryOf(range->kind).name, roll, roll, house,
                house ? Kind::kCount : (placed != nullptr ? placed->kind : range->kind)};
    // Only the row ending on the roll before can grow: a house table on 4 to 5 inside a built-in 1
    // to 10 gives 1 to 3, 4 to 5 and 6 to 10.
    if (!rows.empty() && rows.back().to == roll - 1 && rows.back().kind == row.kind &&
        rows.back().house == row.house) {
      rows.back().to = roll;
    } else {
      rows.push_back(row);
    }
  }
  return rows;
}

void AppendOddsJson(const LocationTable& table, const house::TableSet* tables, std::string& out) {
  if (tables == nullptr || !tables->PlacesOn(table)) return AppendOddsJson(table, out);
  out.append(R"({"table":")").append(table.name).append(R"(","rows":[)");
  bool first = true;
  for (const OddsRow& row : OddsRows(table, tables)) {
    out.append(first ? "{" : ",{").append(R"("kind":)");
    AppendJsonString(out, row.kind);
    out.append(R"(,"from":)").append(std::to_string(row.from));
    out.append(R"(,"to":)").append(std::to_string(row.to));
    out.append(R"(,"percent":)").append(std::to_string(row.to - row.from + 1));
    if (row.house) out.append(R"(,"house":true)");
    out += '}';
    first = false;
  }
  out.append("]}");
}

}  // namespace quendrel
