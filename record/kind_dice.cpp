/*
 * Rolls the first draw after NextClick again until the table gives the wanted kind, which the
 * table must therefore hold.
 */
#include "record/kind_dice.h"

namespace quendrel {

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
