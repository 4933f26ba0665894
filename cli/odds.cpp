#include "cli/odds.h"

#include <algorithm>
#include <optional>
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
  // Each kind by its heading, as the window's "What walks here" names it; --kind takes it.
  // A house table by its own name.
  const std::vector<OddsRow> rows = OddsRows(table, tables);
  std::vector<std::string> names;
  std::size_t width = 0;
  for (const OddsRow& row : rows) {
    const std::optional<Kind> kind = row.house ? std::nullopt : KindByName(row.kind);
    names.emplace_back(kind ? KindHeading(*kind) : row.kind);
    width = std::max(width, names.back().size() + 2);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const OddsRow& range = rows[i];
    std::string rolls = std::to_string(range.from);
    if (range.to != range.from) rolls.append("-").append(std::to_string(range.to));
    std::string name = names[i];
    name.resize(width, ' ');
    rolls.resize(std::max<std::size_t>(rolls.size(), 8), ' ');
    out.append(name).append(rolls).append(std::to_string(range.to - range.from + 1)).append("%\n");
  }
}

}  // namespace quendrel
