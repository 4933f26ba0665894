// The dice of a click that must reach one kind: the click's d100 is rolled again until
// it reaches the kind asked for; and for a kind inside a kind (a townsperson's), the
// die of the kind's own table too.
#pragma once

#include <string_view>

#include "engine/dice.h"
#include "engine/kind_registry.h"
#include "engine/location_tables.h"
#include "engine/placed_kinds.h"

namespace quendrel {

// Each roll of the d100 is a draw of its own, passed on to the source below, so the
// draws and the trace show every one and a dice script answers every one. The roll
// cycle draws the d100 first, before any generator, so the first draw of a click is the
// one rolled again; the draws after it pass straight through. One value serves one
// click: build it before the click.
class KindDice final : public DiceSource {
 public:
  // A table that never reaches the kind would be rolled on for ever: refused here, with
  // std::invalid_argument.
  KindDice(DiceSource& inner, const LocationTable& table, Kind kind);
  // The same over a table some of whose faces house tables place (`placed`): the kind
  // asked for is the built-in `kind` where it still stands, or the placed kind `house`.
  KindDice(DiceSource& inner, const LocationTable& table, Kind kind, const PlacedKinds* placed,
           const PlacedKind* house);

  // The d100 of the click, the one that reached the kind.
  int Roll() const { return roll_; }

  int Draw(int n, std::string_view what) override;

 private:
  DiceSource& inner_;
  const LocationTable& table_;
  Kind kind_;
  const PlacedKinds* placed_ = nullptr;
  const PlacedKind* house_ = nullptr;
  bool clickStarts_ = true;
  int roll_ = 0;
};

// Whether the roll of the table reaches the built-in `kind`, or the placed kind `house`
// where that is given, with the faces `placed` gives (null: none).
bool RollReaches(const LocationTable& table, int roll, Kind kind, const PlacedKinds* placed,
                 const PlacedKind* house);
// Whether any roll of the table does.
bool TableReaches(const LocationTable& table, Kind kind, const PlacedKinds* placed,
                  const PlacedKind* house);

// A kind inside a kind: a row of the table by which a kind chooses among kinds of its own
// (the townsperson's d20 between the drunk, the peasant and the rest).
struct InnerKind {
  Kind kind;                 // the kind whose table it is
  std::string_view heading;  // as the output shows it: "Townsperson: Peasant"
  std::string_view table;    // what the table's die is read for: "townsperson kind"
  int sides;                 // the table's die
  int from, to;              // the row's faces
};

// The kind's own die is rolled again, each roll a draw of its own passed on to the source
// below, until it gives the row asked for: the first draw read for that table and with
// that die, in a click; every other draw passes straight through. One value serves one
// click, as KindDice does.
class InnerKindDice final : public DiceSource {
 public:
  // A row outside its die would be rolled for ever: refused with std::invalid_argument.
  InnerKindDice(DiceSource& inner, const InnerKind& kind);

  int Draw(int n, std::string_view what) override;

 private:
  DiceSource& inner_;
  const InnerKind& kind_;
  bool found_ = false;
};

}  // namespace quendrel
