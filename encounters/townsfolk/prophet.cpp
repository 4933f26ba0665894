#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {

void prophet(Desk& /*desk*/, std::string& target) { target = "To be described."; }
void holyman(Desk& /*desk*/, std::string& target) { target = "To be described."; }

}  // namespace quendrel
