#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Protest(Desk& desk) { desk.Heading(" Protest Group/strikers"); }

}  // namespace quendrel
