#include "engine/table.h"

#include <charconv>
#include <cstring>

#include "engine/desk.h"

namespace quendrel {

void FaceOffTheTable(int face, int die, std::string_view name) {
  throw std::out_of_range("face " + std::to_string(face) + " is not on the d" +
                          std::to_string(die) + " of table \"" + std::string(name) + "\"");
}

void NoFollowOn() { throw std::logic_error("a row without a follow-on table was rolled on"); }

std::size_t RowOf(const std::uint8_t* upTos, std::size_t runs, int face) {
  // Counting the top faces below the face, a whole run at a time, rather than stopping
  // at its row, leaves no branch to guess: the face is mostly freshly drawn, so no
  // guess would hold. A lane of `below` counts the runs where its row lies below.
  using Run = std::uint8_t __attribute__((vector_size(kUpToRun)));
  const auto top = static_cast<std::uint8_t>(face);
  Run below{};
  for (std::size_t i = 0; i < runs; ++i) {
    Run run;
    std::memcpy(&run, upTos + i * kUpToRun, kUpToRun);
    below -= run < top;  // a comparison gives all ones where it holds
  }
  // The lanes' sum: no lane nor the total exceeds 255, so the bytes add without carry.
  std::uint64_t halves[2];
  std::memcpy(halves, &below, sizeof halves);
  return static_cast<std::size_t>(((halves[0] + halves[1]) * 0x0101010101010101u) >> 56);
}

// Out of line: inlined after a clear(), GCC's -Wrestrict misjudges the append.
void AppendNumber(std::string& text, int number) {
  // Faces, counts and sums mostly have one to three digits: those are put in one by
  // one, which costs less than handing a short copy on.
  if (number >= 0 && number < 1000) {
    if (number >= 100) text.push_back(static_cast<char>('0' + number / 100));
    if (number >= 10) text.push_back(static_cast<char>('0' + number / 10 % 10));
    text.push_back(static_cast<char>('0' + number % 10));
    return;
  }
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendPiece(std::string& text, const Counted& counted) {
  AppendNumber(text, counted.count);
  text.push_back(' ');
  text.append(counted.noun.For(counted.count));
}

void AppendPiece(std::string& text, const Group& group) {
  if (group.count == 1) {
    text.append(group.one);
    return;
  }
  text.append(group.opener);
  AppendNumber(text, group.count);
  if (group.spaced_) text.push_back(' ');
  text.append(group.tail);
}

std::string Dice::Text() const {
  std::string text = count == 1 ? "" : std::to_string(count);
  text.append("d").append(std::to_string(sides));
  if (bonus > 0) text.append("+");
  if (bonus != 0) text.append(std::to_string(bonus));
  return text;
}

}  // namespace quendrel
