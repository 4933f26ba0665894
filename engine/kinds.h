// The registry of encounter kinds: their fixed order (the order every location table
// lists them in), their operation names and the functions that write them.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "engine/desk.h"

namespace quendrel {

enum class Kind {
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
};

inline constexpr std::size_t kKindCount = 28;

struct KindEntry {
  Kind kind;
  std::string_view name;  // the operation's name, as the roller's "kind" field shows it
  void (*write)(Desk&);
};

// All kinds, in kind order.
const std::array<KindEntry, kKindCount>& Kinds();

const KindEntry& EntryOf(Kind kind);

}  // namespace quendrel
