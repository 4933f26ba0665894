#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Barbarian(Desk& desk) { desk.Heading(" Uncivilized barbarian"); }

}  // namespace quendrel
