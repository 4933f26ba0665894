#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Event(Desk& desk) { desk.Heading(" Event"); }

}  // namespace quendrel
