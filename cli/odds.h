// --odds: the chosen location table, one row per kind it reaches.
#pragma once

#include <string>

#include "engine/location_tables.h"

namespace quendrel {

// Appends the table as text (name, range of rolls, percent, in columns) or as one line of
// JSON.
void AppendOdds(const LocationTable& table, bool json, std::string& out);

}  // namespace quendrel
