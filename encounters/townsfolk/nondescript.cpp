#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {

void nondescript(Desk& /*desk*/, std::string& target) { target = "To be described."; }
void madman(Desk& /*desk*/, std::string& target) { target = "To be described."; }

}  // namespace quendrel
