#include "engine/table.h"

#include <charconv>

namespace quendrel {

void FaceOffTheTable(int face, int die, std::string_view name) {
  throw std::out_of_range("face " + std::to_string(face) + " is not on the d" +
                          std::to_string(die) + " of table \"" + std::string(name) + "\"");
}

// Out of line: inlined after a clear(), GCC's -Wrestrict misjudges the append.
void AppendNumber(std::string& text, int number) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendCounted(std::string& text, int count, const Noun& noun) {
  AppendNumber(text, count);
  text.push_back(' ');
  text.append(noun.For(count));
}

void AppendGroup(std::string& text, int count, const Noun& noun) {
  if (count == 1) {
    text.append(noun.one);
  } else {
    AppendCounted(text, count, noun);
  }
}

std::string Dice::Text() const {
  std::string text = count == 1 ? "" : std::to_string(count);
  text.append("d").append(std::to_string(sides));
  if (bonus > 0) text.append("+");
  if (bonus != 0) text.append(std::to_string(bonus));
  return text;
}

}  // namespace quendrel
