#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {

void Drunk(Desk& /*desk*/, std::string& target) { target = "To be described."; }

}  // namespace quendrel
