// The ordinary inhabitants met in the street: which of ten kinds, then that kind's
// own description.
#include <array>

#include "encounters/generators.h"
#include "encounters/townsfolk/subgenerators.h"
#include "engine/kind_dice.h"

namespace quendrel {
namespace {

struct TownspersonKind {
  std::string_view heading;
  void (*describe)(Desk&, std::string&);
};

// clang-format off
// Townsperson kind: d20; upper face, heading, the kind's description.
constexpr auto kTownspersonKinds = MakeTable<TownspersonKind>("townsperson kind", 20)({
    { 4, {" Townsperson: Non-descript", nondescript}},
    { 5, {" Townsperson: Madman",       madman}},
    { 7, {" Townsperson: Drunk",        Drunk}},
    {11, {" Townsperson: Peasant",      peasant}},
    {12, {" Townsperson: Hag",          hag}},
    {14, {" Townsperson: Rumormonger",  rumormonger}},
    {15, {" Townsperson: Sailor",       sailor}},
    {16, {" Townsperson: Prophet",      prophet}},
    {17, {" Townsperson: Holyman",      holyman}},
    {20, {" Townsperson: Merchant",     merchant}},
});
// clang-format on

// The rows as kinds inside the kind, for --kind "Townsperson: Peasant": read off the
// table, so a row changed there changes what --kind takes.
constexpr auto kInnerKinds = [] {
  std::array<InnerKind, kTownspersonKinds.rows.size()> kinds{};
  int from = 1;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const Row<TownspersonKind>& row = kTownspersonKinds.rows[i];
    // The heading as the output shows it, without the space that joins it to the roll.
    kinds[i] = {Kind::Townsperson,
                row.value.heading.substr(1),
                kTownspersonKinds.name,
                kTownspersonKinds.die,
                from,
                row.upTo};
    from = row.upTo + 1;
  }
  return kinds;
}();

}  // namespace

std::span<const InnerKind> TownspersonKinds() { return kInnerKinds; }

void Townsperson(Desk& desk) {
  const TownspersonKind& kind = desk.Roll(kTownspersonKinds);
  desk.Heading(kind.heading);
  // Every kind replaces what its target holds, so it describes straight into
  // EncounterText.
  kind.describe(desk, desk.EncounterText);
  desk.Paragraph();
}

}  // namespace quendrel
