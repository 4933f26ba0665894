// The dice of --kind: the click's d100 is rolled again until it reaches the kind asked
// for.
#pragma once

#include <string_view>

#include "engine/dice.h"
#include "engine/kind_registry.h"
#include "engine/location_tables.h"

namespace quendrel {

// Each roll of the d100 is a draw of its own, below the recorder, so the draws and the
// trace show every one and a dice script answers every one. The roll cycle draws the
// d100 first, before any generator, so the first draw of a click is the one rolled
// again.
class KindDice final : public DiceSource {
 public:
  KindDice(DiceSource& inner, const LocationTable& table, Kind kind)
      : inner_(inner), table_(table), kind_(kind) {}

  // Call before each click.
  void NextClick() { clickStarts_ = true; }
  // The d100 of the last click, the one that reached the kind.
  int Roll() const { return roll_; }

  int Draw(int n, std::string_view what) override;

 private:
  DiceSource& inner_;
  const LocationTable& table_;
  Kind kind_;
  bool clickStarts_ = false;
  int roll_ = 0;
};

}  // namespace quendrel
