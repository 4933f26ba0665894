#include "encounters/registry.h"

#include "encounters/generators.h"
#include "record/names.h"

namespace quendrel {

namespace {

// A kind's entry, named from the one list of the kinds' names.
constexpr KindEntry Entry(Kind kind, void (*write)(Desk&)) { return {kind, KindName(kind), write}; }

// The formatter would break std::array's double braces apart.
// clang-format off
constexpr KindRegistry kKinds{{
    Entry(Kind::Already, Already),
    Entry(Kind::Barbarian, Barbarian),
    Entry(Kind::Warrior, Warrior),
    Entry(Kind::Town, Town),
    Entry(Kind::Slaver, Slaver),
    Entry(Kind::Magician, Magician),
    Entry(Kind::Government, Government),
    Entry(Kind::Pilgrim, Pilgrim),
    Entry(Kind::Beggar, Beggar),
    Entry(Kind::Soldier, Soldier),
    Entry(Kind::Aristocrat, Aristocrat),
    Entry(Kind::Slave, Slave),
    Entry(Kind::Workgang, Workgang),
    Entry(Kind::Priest, Priest),
    Entry(Kind::Adventurer, Adventurer),
    Entry(Kind::Townsperson, Townsperson),
    Entry(Kind::Prostitute, Prostitute),
    Entry(Kind::Assassin, Assassin),
    Entry(Kind::Major, Major),
    Entry(Kind::Local, Local),
    Entry(Kind::Animal, Animal),
    Entry(Kind::Protest, Protest),
    Entry(Kind::Circus, Circus),
    Entry(Kind::Non_human, Non_human),
    Entry(Kind::God, God),
    Entry(Kind::No_encounter, No_encounter),
    Entry(Kind::Event, Event),
    Entry(Kind::Special, Special),
}};
// clang-format on

// Entry i is kind i, so a look-up by kind is an index.
consteval bool InKindOrder(const KindRegistry& kinds) {
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (static_cast<std::size_t>(kinds[i].kind) != i) return false;
  }
  return true;
}
static_assert(InKindOrder(kKinds), "the registry lists the kinds in kind order");

}  // namespace

const KindRegistry& Kinds() { return kKinds; }

std::span<const InnerKind> InnerKinds() { return TownspersonKinds(); }

}  // namespace quendrel
