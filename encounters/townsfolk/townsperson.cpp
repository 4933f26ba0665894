// The ordinary inhabitants met in the street: which of ten kinds, then that kind's
// own description.
#include "encounters/generators.h"
#include "encounters/townsfolk/subgenerators.h"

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

}  // namespace

void Townsperson(Desk& desk) {
  const TownspersonKind& kind = desk.Roll(kTownspersonKinds);
  desk.Heading(kind.heading);
  // Every kind replaces what its target holds, so it describes straight into
  // EncounterText.
  kind.describe(desk, desk.EncounterText);
  desk.Paragraph();
}

}  // namespace quendrel
