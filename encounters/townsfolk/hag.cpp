#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {

void hag(Desk& /*desk*/, std::string& target) { target = "To be described."; }

}  // namespace quendrel
