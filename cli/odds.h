// --odds: the chosen location table, one row per kind it reaches.
#pragma once

#include <string>

#include "engine/location_tables.h"

namespace quendrel {

namespace house {
class TableSet;
}

// Appends the table as text (name, range of rolls, percent, in columns) or as one line of
// JSON.
// House tables (when not null) show where they place their tables.
void AppendOdds(const LocationTable& table, const house::TableSet* tables, bool json,
                std::string& out);

}  // namespace quendrel
