// What a roll may ask for beside its selections: one kind, and within a kind that
// chooses among kinds of its own (the townsperson), one of those.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/kind_dice.h"
#include "engine/kind_registry.h"
#include "engine/location_tables.h"
#include "engine/placed_kinds.h"

namespace quendrel {

namespace house {
class TableSet;
}

struct KindAsked {
  // A kind alone is asked for as itself, wherever a kind was asked for before.
  KindAsked(Kind kind_, const InnerKind* inner_ = nullptr)  // NOLINT: implicit on purpose
      : kind(kind_), inner(inner_) {}

  // A house table placed on the location tables, asked for by its name: `kind` is then
  // no kind (kCount) and `inner` null.
  static KindAsked House(const PlacedKind& house) {
    KindAsked asked(Kind::kCount);
    asked.house = &house;
    return asked;
  }

  Kind kind;
  const InnerKind* inner;  // one of InnerKinds(), whose kind is `kind`; or none
  const PlacedKind* house = nullptr;

  friend bool operator==(const KindAsked&, const KindAsked&) = default;
};

// The kind a name means, as --kind takes it: a kind's operation name or heading, or the
// whole heading of a kind inside a kind ("Townsperson: Peasant"), names compared as
// SameName compares them.
std::optional<KindAsked> KindAskedByName(std::string_view name);

// Where a kind asked for is not met on the table with the house tables `tables` (null:
// none) placing some of its faces: for a built-in kind the roller's message, or that the
// house tables took its faces; for a house table, where its file places it.
std::string KindNotMetMessage(const KindAsked& kind, const LocationTable& table,
                              const house::TableSet* tables);

}  // namespace quendrel
