#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Animal(Desk& desk) { desk.Heading(" Animal"); }

}  // namespace quendrel
