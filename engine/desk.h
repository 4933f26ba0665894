// The desk every generator works at: the roll state they share, the selections of the
// click, the dice and the lines of the output area. This is the one header a
// generator needs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dice.h"
#include "engine/table.h"

namespace quendrel {

// Item indexes of the three radio groups, as the click saw them.
struct Selections {
  int Setting = 1;  // 0 Town, 1 Poor Quarter, 2 Merchant Quarter, 3 Wealthy Quarter
  int Street = 0;   // 0 Main Street, 1 Lesser Street
  int Light = 0;    // 0 Day, 1 Evening, 2 Night
};

class Desk {
 public:
  explicit Desk(DiceSource& dice) : dice_(&dice) {}

  // The roll state, shared by all generators by design, zeroed at start and kept
  // between clicks. Names as the generators know them.
  std::int32_t EncounterRoll = 0;
  std::int32_t Roll1 = 0, Roll2 = 0, Roll3 = 0, Roll4 = 0, Roll5 = 0, Roll6 = 0;
  std::string EncounterText;
  bool PluralFlag = false;

  // The selections of the click in progress; three generators read them again.
  Selections selections;

  // The output area: one string per line.
  std::vector<std::string> lines;

  // dN: 1..n. `what` names the count or table for the draw trace.
  int d(int n, std::string_view what = {}) { return dice_->Draw(n, what) + 1; }

  // Draws the table's die and gives its row's value.
  template <typename Value, std::size_t N>
  const Value& Roll(const Table<Value, N>& table) {
    return table.Pick(d(table.die, table.name));
  }

  // The heading line: the current EncounterRoll followed directly by the literal.
  void Heading(std::string_view literal) {
    lines.push_back(std::to_string(EncounterRoll).append(literal));
  }

  // Appends one line to the output area; an empty text gives an empty line.
  void Line(std::string text) { lines.push_back(std::move(text)); }

  DiceSource& dice() { return *dice_; }
  void set_dice(DiceSource& dice) { dice_ = &dice; }

 private:
  DiceSource* dice_;
};

}  // namespace quendrel
