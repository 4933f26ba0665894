#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Town(Desk& desk) { desk.Heading(" Town Watch"); }

}  // namespace quendrel
