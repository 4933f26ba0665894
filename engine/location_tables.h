// The 21 location tables: which encounter kind each d100 roll reaches, for every
// place and light the window offers.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/desk.h"
#include "engine/kind_registry.h"

namespace quendrel {

// One inclusive range of rolls and the kind it reaches: three bytes, the rolls being
// those of a d100.
struct KindRange {
  Kind kind;
  std::uint8_t from;
  std::uint8_t to;
};

struct LocationTable {
  std::string_view name;              // "PoorMainDay"
  std::span<const KindRange> ranges;  // in kind order, ascending, without overlap
  // For each roll 1..100, the index of its range, worked out where the table is built:
  // every click looks its roll up here.
  std::array<std::uint8_t, 100> rangeOfRoll{};

  // The range that holds `roll`, or nullptr when none does.
  const KindRange* Find(int roll) const {
    if (roll < 1 || roll > 100) return nullptr;
    const std::size_t index = rangeOfRoll[static_cast<std::size_t>(roll - 1)];
    return index < ranges.size() ? &ranges[index] : nullptr;
  }

  // Whether any roll of the table reaches the kind.
  constexpr bool Holds(Kind kind) const {
    for (const KindRange& range : ranges) {
      if (range.kind == kind) return true;
    }
    return false;
  }
};

// All 21, Town first (Day, Evening, Night), then each quarter's Main Street and
// Lesser Street by light.
const std::array<LocationTable, 21>& LocationTables();

// Every selection the window offers, 24 in all (the Town with both streets), in the
// order of its items: each setting in turn, in it each street, in that each light.
constexpr std::array<Selections, 24> AllSelections() {
  std::array<Selections, 24> all{};
  std::size_t next = 0;
  for (int setting = 0; setting < 4; ++setting) {
    for (int street = 0; street < 2; ++street) {
      for (int light = 0; light < 3; ++light) all[next++] = {setting, street, light};
    }
  }
  return all;
}

// The table for the selections, or nullptr when a selection is outside its items.
// The Town ignores the street, which must still be 0 or 1.
const LocationTable* ChooseTable(const Selections& selections);

}  // namespace quendrel
