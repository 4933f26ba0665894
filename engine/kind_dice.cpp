/*
 * Both wrappers repeat one draw until its face lands in the wanted range, and a flag set before
 * the loop lets later draws through; the constructors refuse ranges that no roll could hit.
 */
#include "engine/kind_dice.h"

#include <stdexcept>
#include <string>

namespace quendrel {

KindDice::KindDice(DiceSource& inner, const LocationTable& table, Kind kind)
    : inner_(inner), table_(table), kind_(kind) {
  if (!table.Holds(kind)) {
    throw std::invalid_argument("no roll of the table " + std::string(table.name) +
                                " reaches the kind asked for");
  }
}

int KindDice::Draw(int n, std::string_view what) {
  if (!clickStarts_) return inner_.Draw(n, what);
  // Cleared before rolling, so if the source throws, the next draw is not filtered.
  clickStarts_ = false;
  while (true) {
    const int drawn = inner_.Draw(n, what);
    const KindRange* range = table_.Find(drawn + 1);
    if (range != nullptr && range->kind == kind_) {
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
  // Another die of the same size, or another size under this label, passes without using up the
  // search.
  if (found_ || n != kind_.sides || what != kind_.table) return inner_.Draw(n, what);
  found_ = true;
  while (true) {
    const int drawn = inner_.Draw(n, what);
    // With from 3 and to 5, a drawn 2, 3 or 4 ends the loop.
    if (drawn + 1 >= kind_.from && drawn + 1 <= kind_.to) return drawn;
  }
}

}  // namespace quendrel
