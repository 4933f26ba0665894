#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Prostitute(Desk& desk) { desk.Heading(" Prostitute"); }

}  // namespace quendrel
