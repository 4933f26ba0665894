// The 28 encounter kinds, in their fixed order (the order every location table lists
// them in), and the shape of the registry that binds each to its operation. The engine
// knows the kinds by name only; the encounters library holds the registry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "engine/desk.h"

namespace quendrel {

enum class Kind : std::uint8_t {
  Already,
  Barbarian,
  Warrior,
  Town,
  Slaver,
  Magician,
  Government,
  Pilgrim,
  Beggar,
  Soldier,
  Aristocrat,
  Slave,
  Workgang,
  Priest,
  Adventurer,
  Townsperson,
  Prostitute,
  Assassin,
  Major,
  Local,
  Animal,
  Protest,
  Circus,
  Non_human,
  God,
  No_encounter,
  Event,
  Special,
  kCount,  // not a kind: the number of kinds, so the count follows the list
};

inline constexpr std::size_t kKindCount = static_cast<std::size_t>(Kind::kCount);
static_assert(kKindCount == 28, "the location tables and the registry know 28 kinds");

struct KindEntry {
  Kind kind;
  std::string_view name;  // the operation's name, as the roller's "kind" field shows it
  void (*write)(Desk&);
};

// One entry per kind, in kind order: the index of an entry is its kind.
using KindRegistry = std::array<KindEntry, kKindCount>;

// Names the kinds once, for the location tables' own checks and the roller. A value
// that is no kind (kCount, or one cast from a number) throws out_of_range.
inline const KindEntry& EntryOf(const KindRegistry& kinds, Kind kind) {
  return kinds.at(static_cast<std::size_t>(kind));
}

}  // namespace quendrel
