// What a street holds: each kind's share of the location table the selections choose,
// as `quendrel-roll --odds --json` prints it and the web module gives it.
#pragma once

#include <string>

#include "engine/location_tables.h"

namespace quendrel {

// Appends the table as one line of JSON, without its newline:
// {"table":"PoorMainDay","rows":[{"kind":"Already","from":1,"to":4,"percent":4},...]},
// a row per kind the table reaches, in the table's order. Its names are the tables' and
// the kinds' own, which need no escaping.
void AppendOddsJson(const LocationTable& table, std::string& out);

}  // namespace quendrel
