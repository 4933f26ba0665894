#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Warrior(Desk& desk) { desk.Heading(" Warrior"); }

}  // namespace quendrel
