#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Slaver(Desk& desk) { desk.Heading(" Slaver"); }

}  // namespace quendrel
