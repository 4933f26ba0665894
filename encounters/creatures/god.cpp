#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void God(Desk& desk) { desk.Heading(" God/Goddess"); }

}  // namespace quendrel
