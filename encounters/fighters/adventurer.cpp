#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Adventurer(Desk& desk) { desk.Heading(" Adventurer"); }

}  // namespace quendrel
