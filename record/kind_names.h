// The names a kind is asked for by: each kind's operation name (as --odds and the JSON
// "kind" field show it) and the words of its heading, as a game master reads them in the
// output; and what the roller says when a kind asked for cannot be had. The roller and
// the web module take the same names and say the same.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/kind_registry.h"
#include "engine/location_tables.h"

namespace quendrel {

struct KindNames {
  Kind kind;
  // The heading its encounters open with, without the roll in front (as a tool offering
  // the kinds shows them).
  const char* heading;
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

// Whether any roll of the table reaches the kind.
bool TableHolds(const LocationTable& table, Kind kind);

// What --kind wants, as the message for a name left empty says.
inline constexpr char kKindWanted[] = "the name of a kind, such as aristocrat or town-watch";

// The message for a name that is no kind: it lists the kinds, so it runs to several
// lines. An empty name is taken as none given, as the roller takes `--kind ''`. Without
// the program's name in front and the hint to --help after it.
std::string UnknownKindMessage(std::string_view name);

// The message for a kind the chosen table never reaches: where it can be met, a line
// per street, in the options that choose it.
std::string KindNotOnTableMessage(Kind kind, const LocationTable& chosen);

}  // namespace quendrel
