/*
 * Walks the table's ranges once and appends to the caller's string, so whatever it already holds
 * stays in front.
 */
#include "session/odds.h"

#include "encounters/registry.h"

namespace quendrel {

void AppendOddsJson(const LocationTable& table, std::string& out) {
  out.append(R"({"table":")").append(table.name).append(R"(","rows":[)");
  bool first = true;
  for (const KindRange& range : table.ranges) {
    out.append(first ? "" : ",").append(R"({"kind":")").append(EntryOf(range.kind).name);
    out.append(R"(","from":)").append(std::to_string(range.from));
    out.append(R"(,"to":)").append(std::to_string(range.to));
    // Both ends count: from 1 to 4 gives 4 - 1 + 1 = 4.
    out.append(R"(,"percent":)").append(std::to_string(range.to - range.from + 1)) += '}';
    first = false;
  }
  out.append("]}");
}

}  // namespace quendrel
