#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Aristocrat(Desk& desk) { desk.Heading(" Aristocrat"); }

}  // namespace quendrel
