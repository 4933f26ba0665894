#include "engine/table.h"

namespace quendrel {

std::string Counted(int count, const Noun& noun) {
  return std::to_string(count).append(" ").append(noun.For(count));
}

std::string Group(int count, const Noun& noun) {
  return count == 1 ? std::string(noun.one) : Counted(count, noun);
}

std::string Dice::Text() const {
  std::string text = count == 1 ? "" : std::to_string(count);
  text.append("d").append(std::to_string(sides));
  if (bonus > 0) text.append("+");
  if (bonus != 0) text.append(std::to_string(bonus));
  return text;
}

}  // namespace quendrel
