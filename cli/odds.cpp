#include "cli/odds.h"

#include <algorithm>

#include "encounters/registry.h"
#include "session/odds.h"

namespace quendrel {

void AppendOdds(const LocationTable& table, const house::TableSet* tables, bool json,
                std::string& out) {
  if (json) {
    AppendOddsJson(table, tables, out);
    out += '\n';
    return;
  }
  out.append(table.name).append("\n");
  for (const OddsRow& range : OddsRows(table, tables)) {
    std::string rolls = std::to_string(range.from);
    if (range.to != range.from) rolls.append("-").append(std::to_string(range.to));
    std::string name(range.kind);
    // A space at least after a long name (a house table's); the built-in ones fit in 14.
    name.resize(std::max<std::size_t>(name.size() + 1, 14), ' ');
    rolls.resize(std::max<std::size_t>(rolls.size(), 8), ' ');
    out.append(name).append(rolls).append(std::to_string(range.to - range.from + 1)).append("%\n");
  }
}

}  // namespace quendrel
