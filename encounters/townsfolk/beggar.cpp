#include "encounters/kinds.h"

namespace quendrel {

// Writes its heading line; the description is still to come.
void Beggar(Desk& desk) { desk.Heading(" Beggar/Theif/Urchin"); }

}  // namespace quendrel
