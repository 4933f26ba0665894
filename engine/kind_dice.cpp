/*
 * Steers a click to a wanted kind by drawing from the inner source until a face fits, which leaves
 * the odds among the fitting faces unchanged. Both constructors first refuse a target that no face
 * can give, because the loops end only on a fit or an exception. After its one steered draw, each
 * wrapper just forwards.
 */
#include "engine/kind_dice.h"

#include <stdexcept>
#include <string>

namespace quendrel {

bool RollReaches(const LocationTable& table, int roll, Kind kind, const PlacedKinds* placed,
                 const PlacedKind* house) {
  const KindRange* range = table.Find(roll);
  if (range == nullptr) return false;
  const PlacedKind* placedKind = placed != nullptr ? placed->Find(table, roll) : nullptr;
  // With `house` given, `kind` is ignored and the match is by address, so `house` must point at
  // the very entry that Find returns.
  if (house != nullptr) return placedKind == house;
  // A placed entry hides the table's own range; one with its own `write` never counts as built-in.
  if (placedKind != nullptr) return placedKind->write == nullptr && placedKind->kind == kind;
  return range->kind == kind;
}

bool TableReaches(const LocationTable& table, Kind kind, const PlacedKinds* placed,
                  const PlacedKind* house) {
  if (placed == nullptr && house == nullptr) return table.Holds(kind);
  for (int roll = 1; roll <= 100; ++roll) {
    if (RollReaches(table, roll, kind, placed, house)) return true;
  }
  return false;
}

KindDice::KindDice(DiceSource& inner, const LocationTable& table, Kind kind)
    : KindDice(inner, table, kind, nullptr, nullptr) {}

KindDice::KindDice(DiceSource& inner, const LocationTable& table, Kind kind,
                   const PlacedKinds* placed, const PlacedKind* house)
    : inner_(inner), table_(table), kind_(kind), placed_(placed), house_(house) {
  if (!TableReaches(table, kind, placed, house)) {
    throw std::invalid_argument("no roll of the table " + std::string(table.name) +
                                " reaches the kind asked for");
  }
}

int KindDice::Draw(int n, std::string_view what) {
  if (!clickStarts_) return inner_.Draw(n, what);
  // Cleared before the loop, so if the inner source throws, later draws are not steered.
  clickStarts_ = false;
  while (true) {
    const int drawn = inner_.Draw(n, what);
    if (RollReaches(table_, drawn + 1, kind_, placed_, house_)) {
      roll_ = drawn + 1;
      return drawn;
    }
  }
}

InnerKindDice::InnerKindDice(DiceSource& inner, const InnerKind& kind)
    : inner_(inner), kind_(kind) {
  if (kind.from < 1 || kind.from > kind.to || kind.to > kind.sides) {
    throw std::invalid_argument("no roll of the table " + std::string(kind.table) +
                                " gives the kind asked for");
  }
}

int InnerKindDice::Draw(int n, std::string_view what) {
  if (found_ || n != kind_.sides || what != kind_.table) return inner_.Draw(n, what);
  found_ = true;
  while (true) {
    const int drawn = inner_.Draw(n, what);
    // Draws count from 0 and rows from 1: a row 3 to 5 accepts draws 2 to 4.
    if (drawn + 1 >= kind_.from && drawn + 1 <= kind_.to) return drawn;
  }
}

}  // namespace quendrel
