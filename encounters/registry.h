// The registry of the 28 kinds: each kind's operation name (from record/names.h), as the
// roller's "kind" field and --odds show it, and the function that writes it.
#pragma once

#include "engine/kind_registry.h"

namespace quendrel {

const KindRegistry& Kinds();

inline const KindEntry& EntryOf(Kind kind) { return EntryOf(Kinds(), kind); }

}  // namespace quendrel
