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

}  // namespace quendrel
