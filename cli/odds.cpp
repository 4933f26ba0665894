#include "cli/odds.h"

#include <algorithm>

#include "encounters/registry.h"
#include "record/names.h"
#include "session/odds.h"

namespace quendrel {

void AppendOdds(const LocationTable& table, bool json, std::string& out) {
  if (json) {
    AppendOddsJson(table, out);
    out += '\n';
    return;
  }
  out.append(table.name).append("\n");
  // Each kind by its heading, as the window's "What walks here" names it; --kind takes it.
  std::size_t width = 0;
  for (const KindRange& range : table.ranges) {
    width = std::max(width, KindHeading(range.kind).size() + 2);
  }
  for (const KindRange& range : table.ranges) {
    std::string rolls = std::to_string(range.from);
    if (range.to != range.from) rolls.append("-").append(std::to_string(range.to));
    std::string name(KindHeading(range.kind));
    name.resize(width, ' ');
    rolls.resize(std::max<std::size_t>(rolls.size(), 8), ' ');
    out.append(name).append(rolls).append(std::to_string(range.to - range.from + 1)).append("%\n");
  }
}

}  // namespace quendrel
