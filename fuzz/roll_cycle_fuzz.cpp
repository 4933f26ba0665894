// Arbitrary bytes as the three selections and a stream of die faces, through one click
// of the roll cycle, checking what every encounter must keep.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "encounters/registry.h"
#include "engine/roll_cycle.h"

namespace {

using namespace quendrel;

// Faces from the input, four bytes a draw, reduced onto the die asked for; once the
// input is spent, a seeded source goes on, so a generator that rerolls still ends.
class BytesDice final : public DiceSource {
 public:
  BytesDice(const std::uint8_t* data, std::size_t size) : data_(data), size_(size), rest_(size) {}
  int Draw(int n, std::string_view what) override {
    if (n < 1) Fail("a die of " + std::to_string(n) + " sides was asked for");
    if (size_ < 4) return rest_.Draw(n, what);
    std::uint32_t value = 0;
    std::memcpy(&value, data_, 4);
    data_ += 4;
    size_ -= 4;
    return static_cast<int>(value % static_cast<std::uint32_t>(n));
  }

  [[noreturn]] static void Fail(const std::string& why) {
    std::cerr << "invariant broken: " << why << '\n';
    std::abort();
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  SeededDice rest_;
};

bool Printable(const std::string& line) {
  for (unsigned char c : line) {
    if (c < 0x20 || c > 0x7e) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  // Signed bytes, so selections below and above the items are tried as well.
  const Selections selections{static_cast<std::int8_t>(data[0]) % 6,
                              static_cast<std::int8_t>(data[1]) % 4,
                              static_cast<std::int8_t>(data[2]) % 5};
  BytesDice bytes(data + 3, size - 3);
  RecordingDice dice(bytes);
  Desk desk(dice);
  const RollOutcome outcome = RollCycle(desk, selections, Kinds());

  for (const DrawRecord& draw : dice.Draws()) {
    if (draw.face < 1 || draw.face > draw.sides) BytesDice::Fail("a face outside its die");
  }
  if (outcome.table == nullptr || outcome.kind == nullptr) {
    if (!desk.lines.empty()) BytesDice::Fail("lines written without a table");
    return 0;
  }
  if (desk.lines.size() < 2)
    BytesDice::Fail(std::string(outcome.kind->name) + " wrote no description");
  const std::string roll = std::to_string(dice.Draws().front().face) + " ";
  if (desk.lines.front().compare(0, roll.size(), roll) != 0) {
    BytesDice::Fail("the heading does not open with the click's d100: " + desk.lines.front());
  }
  // The aristocrat's rank line and some of his situations keep the space their fragment
  // ends with; one proclamation closes on a parenthesis.
  const Kind kind = outcome.kind->kind;
  const bool keepsSpaces = kind == Kind::Aristocrat;
  for (const std::string& line : desk.lines) {
    if (!Printable(line)) BytesDice::Fail("a line that is not printable text: " + line);
    if (!keepsSpaces && !line.empty() && line.back() == ' ') {
      BytesDice::Fail("a line ends in a space: " + line);
    }
  }
  // A closing quotation mark may follow the full stop.
  std::string last = desk.lines.back();
  if (last.size() > 1 && last.back() == '"') last.pop_back();
  // A shape-changer is named, "Wear-" and its beast, with no sentence round it.
  const bool named = kind == Kind::Non_human && last.rfind("Wear-", 0) == 0;
  const bool closes =
      named || (!last.empty() && (last.back() == '.' || (keepsSpaces && last.back() == ' ') ||
                                  (last.back() == ')' && kind == Kind::Government)));
  if (!closes) BytesDice::Fail(std::string(outcome.kind->name) + " ends as it should not: " + last);
  return 0;
}
