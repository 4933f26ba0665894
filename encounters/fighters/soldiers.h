// What a soldiers' escort is guarding.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

// Replaces `target` with what the escort guards ("escorting goods" and the like, no
// full stop): what it held before is gone. Writes no line.
void Soldiers(Desk& desk, std::string& target);

}  // namespace quendrel
