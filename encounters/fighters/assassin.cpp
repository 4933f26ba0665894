#include "encounters/kinds.h"

namespace quendrel {

// Two times in three an assassin, otherwise a spy; each has its own heading. The
// description is still to come.
void Assassin(Desk& desk) {
  const int trade = desk.d(6, "assassin or spy");
  desk.Heading(trade >= 5 ? " Spy" : " Assassin");
}

}  // namespace quendrel
