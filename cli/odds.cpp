#include "cli/odds.h"

#include <algorithm>
#include <vector>

#include "encounters/registry.h"
#include "record/names.h"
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
  // Each kind by its heading, as the window's "What walks here" names it (--kind takes
  // it); a house table by its own name.
  const std::vector<OddsRow> rows = OddsRows(table, tables);
  const auto nameOf = [](const OddsRow& row) {
    return row.house ? row.kind : KindHeading(row.builtIn);
  };
  std::size_t width = 0;
  for (const OddsRow& row : rows) width = std::max(width, nameOf(row).size() + 2);
  for (const OddsRow& range : rows) {
    std::string rolls = std::to_string(range.from);
    if (range.to != range.from) rolls.append("-").append(std::to_string(range.to));
    std::string name(nameOf(range));
    name.resize(width, ' ');
    rolls.resize(std::max<std::size_t>(rolls.size(), 8), ' ');
    out.append(name).append(rolls).append(std::to_string(range.to - range.from + 1)).append("%\n");
  }
}

}  // namespace quendrel
