#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Soldier(Desk& desk) { desk.Heading(" Soldier"); }

}  // namespace quendrel
