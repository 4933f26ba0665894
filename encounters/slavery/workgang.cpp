#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Workgang(Desk& desk) { desk.Heading(" Workgang"); }

}  // namespace quendrel
