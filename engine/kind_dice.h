// The dice of a click that must reach one kind: the click's d100 is rolled again until
// it reaches the kind asked for.
#pragma once

#include <string_view>

#include "engine/dice.h"
#include "engine/kind_registry.h"
#include "engine/location_tables.h"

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

  // The d100 of the click, the one that reached the kind.
  int Roll() const { return roll_; }

  int Draw(int n, std::string_view what) override;

 private:
  DiceSource& inner_;
  const LocationTable& table_;
  Kind kind_;
  bool clickStarts_ = true;
  int roll_ = 0;
};

}  // namespace quendrel
