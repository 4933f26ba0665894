#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {

void peasant(Desk& /*desk*/, std::string& target) { target = "To be described."; }
void sailor(Desk& /*desk*/, std::string& target) { target = "To be described."; }

}  // namespace quendrel
