#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {

void rumormonger(Desk& /*desk*/, std::string& target) { target = "To be described."; }
void merchant(Desk& /*desk*/, std::string& target) { target = "To be described."; }

}  // namespace quendrel
