#include "engine/table.h"

namespace quendrel {

void AppendCounted(std::string& text, int count, const Noun& noun) {
  AppendNumber(text, count);
  text.append(" ").append(noun.For(count));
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
