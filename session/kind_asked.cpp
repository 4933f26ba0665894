/*
 * Resolves a typed name to what a roll may ask for, and words the refusal when the chosen table
 * never gives it. The lookup covers built-in kinds and the kinds inside them; house tables are
 * handled only in the refusal, which expects the caller to have found already that the kind is not
 * met.
 */
#include "session/kind_asked.h"

#include "encounters/registry.h"
#include "house/house_tables.h"
#include "record/names.h"
#include "session/messages.h"

namespace quendrel {

std::optional<KindAsked> KindAskedByName(std::string_view name) {
  if (const std::optional<Kind> kind = KindByName(name)) return KindAsked(*kind);
  for (const InnerKind& inner : InnerKinds()) {
    if (SameName(inner.heading, name)) return KindAsked(inner.kind, &inner);
  }
  return std::nullopt;
}

// A kind asked for that the table, with the house tables' placings, never reaches.
std::string KindNotMetMessage(const KindAsked& kind, const LocationTable& table,
                              const house::TableSet* tables) {
  if (kind.house == nullptr) {
    if (!table.Holds(kind.kind)) return KindNotOnTableMessage(kind.kind, table);
    return std::string(KindName(kind.kind)) + " is not met at " + house::PlaceName(table) +
           " with these house tables: they give all its faces there to other kinds";
  }
  std::string places;
  for (const LocationTable& other : LocationTables()) {
    for (int roll = 1; roll <= 100; ++roll) {
      // Matched by address, so the kind asked for must come from this same table set. The first
      // matching roll ends the scan, so a place with several faces is listed once.
      if (tables != nullptr && tables->Find(other, roll) == kind.house) {
        places.append(places.empty() ? "" : "; ").append(house::PlaceName(other));
        break;
      }
    }
  }
  return "the house table \"" + std::string(kind.house->name) + "\" is not placed at " +
         house::PlaceName(table) +
         (places.empty() ? std::string("; its file places it nowhere")
                         : "; its file places it at " + places);
}

}  // namespace quendrel
