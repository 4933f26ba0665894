#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Pilgrim(Desk& desk) { desk.Heading(" Pilgrim"); }

}  // namespace quendrel
