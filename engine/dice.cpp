/*
 * Three sources answer one call with 0..n-1: one reduces random engine output, one replays listed
 * faces, one forwards and records. Scripts and records hold faces from 1, so those two shift by
 * one.
 */
#include "engine/dice.h"

namespace quendrel {

int SeededDice::Draw(int n, std::string_view /*what*/) {
  if (n < 1) throw std::invalid_argument("Draw needs a die of at least one side");
  // Multiply-shift on the upper 32 bits, rejecting the few values that would make
  // some faces more likely than others.
  const auto sides = static_cast<std::uint64_t>(n);
  std::uint64_t product = (engine_() >> 32) * sides;
  auto low = static_cast<std::uint32_t>(product);
  // The threshold is below n, so its remainder is needed only here. For n = 6 it is 4: low halves
  // 0 to 3 draw again.
  if (low < sides) {
    const auto threshold = static_cast<std::uint32_t>((std::uint64_t{1} << 32) % sides);
    while (low < threshold) {
      product = (engine_() >> 32) * sides;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(product >> 32);
}

int ScriptedDice::Draw(int n, std::string_view /*what*/) {
  const std::size_t number = next_ + 1;
  if (next_ >= faces_.size()) {
    throw DiceScriptError(DiceScriptError::Fault::kRanOut, number, n, 0,
                          "the dice script ran out at draw " + std::to_string(number) + " (a d" +
                              std::to_string(n) + ")");
  }
  const int face = faces_[next_];
  if (face < 1 || face > n) {
    throw DiceScriptError(DiceScriptError::Fault::kNotOnDie, number, n, face,
                          "draw " + std::to_string(number) + " is a d" + std::to_string(n) +
                              ", but the script gives " + std::to_string(face));
  }
  // Moves on only after a valid face, so a failed draw uses nothing up.
  ++next_;
  return face - 1;
}

int RecordingDice::Draw(int n, std::string_view what) {
  const int value = inner_.Draw(n, what);
  // `what` is stored as a view: its text must outlive the record.
  draws_.push_back({n, value + 1, what});
  return value;
}

}  // namespace quendrel
