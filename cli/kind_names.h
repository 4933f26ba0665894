// The names --kind takes: each kind's operation name (as --odds and the JSON "kind" field
// show it) and the words of its heading, as a game master reads them in the output.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/kind_registry.h"

namespace quendrel {

struct KindNames {
  Kind kind;
  // The operation's name first, then the heading and, where a heading names several
  // things with slashes, each of them; the rest of the array is null.
  const char* names[5];
};

// One entry per kind, in kind order.
std::span<const KindNames> KindNameTable();

// The kind a name means, ignoring case, spaces, hyphens and underscores: "Non-Human",
// "non human" and "non_human" are one kind.
std::optional<Kind> KindByName(std::string_view name);

// A name with case, spaces, hyphens and underscores taken out, as names are compared.
std::string NameKey(std::string_view name);

}  // namespace quendrel
