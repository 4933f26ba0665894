// What a street holds: each kind's share of the location table the selections choose,
// as `quendrel-roll --odds --json` prints it and the web module gives it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/kind_registry.h"
#include "engine/location_tables.h"

namespace quendrel {

namespace house {
class TableSet;
}

// Appends the table as one line of JSON, without its newline:
// {"table":"PoorMainDay","rows":[{"kind":"Already","from":1,"to":4,"percent":4},...]},
// a row per kind the table reaches, in the table's order. Its names are the tables' and
// the kinds' own, which need no escaping.
void AppendOddsJson(const LocationTable& table, std::string& out);

// The table as house tables leave it: a row per run of rolls that reach one kind, in the
// order of the rolls. A built-in kind that the file splits has a row for each part; a
// house table's row adds "house":true. Without a set, or where it places nothing on the
// table, the same as above.
struct OddsRow {
  std::string_view kind;
  int from = 0;
  int to = 0;
  bool house = false;
  Kind builtIn = Kind::kCount;  // the built-in kind of a row that is not a house table's
};
std::vector<OddsRow> OddsRows(const LocationTable& table, const house::TableSet* tables);
void AppendOddsJson(const LocationTable& table, const house::TableSet* tables, std::string& out);

}  // namespace quendrel
