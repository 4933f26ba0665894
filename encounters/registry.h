// The registry of the 28 kinds: each kind's operation name (from record/names.h), as the
// roller's "kind" field and --odds show it, and the function that writes it.
#pragma once

#include <span>

#include "engine/kind_dice.h"
#include "engine/kind_registry.h"

namespace quendrel {

const KindRegistry& Kinds();

inline const KindEntry& EntryOf(Kind kind) { return EntryOf(Kinds(), kind); }

// The kinds inside a kind that --kind takes by their heading: the townsperson's, in the
// order of its table.
std::span<const InnerKind> InnerKinds();

}  // namespace quendrel
