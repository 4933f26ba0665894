#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Non_human(Desk& desk) { desk.Heading(" Non-human"); }

}  // namespace quendrel
