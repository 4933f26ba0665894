#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Circus(Desk& desk) { desk.Heading(" Circus/carnival/gypsies"); }

}  // namespace quendrel
