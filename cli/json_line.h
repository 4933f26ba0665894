// One encounter as a line of JSON, in the roller's schema; the window's session log
// writes the same lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/roll_cycle.h"

namespace quendrel {

struct EncounterRecord {
  const Selections& selections;
  const RollOutcome& outcome;
  const std::vector<std::string>& lines;
  const std::vector<DrawRecord>& draws;
  std::optional<std::uint64_t> seed;  // a seeded run gives its seed and
  std::uint64_t n = 0;                // the encounter's place in the run, from 1
};

// Appends the record as one JSON object and a newline.
void AppendJsonLine(std::string& out, const EncounterRecord& record);

// The names the roller takes and writes for the selections' items.
std::string_view SettingName(int setting);
std::string_view StreetName(int street);
std::string_view LightName(int light);

}  // namespace quendrel
