/*
 * Tries the kinds' own names first and the inner kinds' headings after, so a name both had would
 * mean the plain kind.
 */
#include "session/kind_asked.h"

#include "encounters/registry.h"
#include "record/names.h"

namespace quendrel {

std::optional<KindAsked> KindAskedByName(std::string_view name) {
  if (const std::optional<Kind> kind = KindByName(name)) return KindAsked(*kind);
  for (const InnerKind& inner : InnerKinds()) {
    if (SameName(inner.heading, name)) return KindAsked(inner.kind, &inner);
  }
  return std::nullopt;
}

}  // namespace quendrel
