#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Slave(Desk& desk) { desk.Heading(" Slave Coffle"); }

}  // namespace quendrel
