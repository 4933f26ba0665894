#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Magician(Desk& desk) { desk.Heading(" Magician"); }

}  // namespace quendrel
