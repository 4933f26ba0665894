#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Already(Desk& desk) { desk.Heading(" Already Occurring"); }

}  // namespace quendrel
