#include "engine/table.h"

#include <charconv>
#include <limits>

namespace quendrel {

void FaceOffTheTable(int face, int die, std::string_view name) {
  throw std::out_of_range("face " + std::to_string(face) + " is not on the d" +
                          std::to_string(die) + " of table \"" + std::string(name) + "\"");
}

void NoFollowOn() { throw std::logic_error("a row without a follow-on table was rolled on"); }

// Out of line: inlined after a clear(), GCC's -Wrestrict misjudges the append.
void AppendSigned(std::string& text, long long number) {
  // Faces, counts and sums mostly have one to three digits: those are put in one by
  // one, which costs less than handing a short copy on.
  if (number >= 0 && number < 1000) {
    if (number >= 100) text.push_back(static_cast<char>('0' + number / 100));
    if (number >= 10) text.push_back(static_cast<char>('0' + number / 10 % 10));
    text.push_back(static_cast<char>('0' + number % 10));
    return;
  }
  char digits[std::numeric_limits<long long>::digits10 + 2];  // and the sign
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  text.append(digits, static_cast<std::size_t>(end - digits));
}

void AppendUnsigned(std::string& text, unsigned long long number) {
  if (number < 1000) {
    AppendSigned(text, static_cast<long long>(number));
    return;
  }
  char digits[std::numeric_limits<unsigned long long>::digits10 + 1];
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
  text.append(group.tail);
}

void AppendPiece(std::string& text, const GroupOf& group) {
  if (group.count == 1) {
    text.append(group.noun.One());
    return;
  }
  AppendNumber(text, group.count);
  text.push_back(' ');
  text.append(group.noun.Many());
}

}  // namespace quendrel
