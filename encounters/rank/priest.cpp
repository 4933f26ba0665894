#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Priest(Desk& desk) { desk.Heading(" Preist"); }

}  // namespace quendrel
