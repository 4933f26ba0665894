#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Government(Desk& desk) { desk.Heading(" Government Worker"); }

}  // namespace quendrel
