// Texts are built in place and in the order they are read: one call appends a
// sentence's pieces as they stand in it, so a sentence in the code reads like the
// sentence it writes.
//
//   Append(text, "of ", 3 * points, " extra points.");
//   Append(text, Counted{guards, kGuard}, " are off duty");
//   Append(text, Group{others, "A priest is fighting another priest.",
//                      "A priest is fighting with ", " other priests."});
//
// Nothing here allocates but the text's own growth, whose storage outlives the click.
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace quendrel {

// A word or fragment in its one and its many form ("guard", "guards"). A fragment that
// reads the same either way is written once.
struct Forms {
  std::string_view one;
  std::string_view many;

  constexpr Forms() = default;
  constexpr Forms(std::string_view both) : one(both), many(both) {}  // NOLINT: same in both
  constexpr Forms(std::string_view one_, std::string_view many_) : one(one_), many(many_) {}

  constexpr std::string_view For(int count) const { return count == 1 ? one : many; }
  // The same for a text that knows only whether it tells of many (a plural flag).
  constexpr std::string_view ForMany(bool many_) const { return many_ ? many : one; }
};

// A noun is the same pair: the word for one, the word for many.
using Noun = Forms;

// "1 guard", "3 guards": the count and the form that agrees with it.
struct Counted {
  int count;
  Noun noun;
};

// How the tables tell a group: one alone by a text of its own, several by an opener, the
// count and a tail. The plain form tells one by the noun's singular without a number
// ("guard") and several by the count and the plural ("3 guards").
struct Group {
  int count;
  std::string_view one;     // the whole text for one
  std::string_view opener;  // before the count of several
  std::string_view tail;    // after the count of several, with its own leading space

  constexpr Group(int count_, std::string_view one_, std::string_view opener_,
                  std::string_view tail_)
      : count(count_), one(one_), opener(opener_), tail(tail_) {}
  constexpr Group(int count_, const Noun& noun)
      : count(count_), one(noun.one), tail(noun.many), spaced_(true) {}

 private:
  friend void AppendPiece(std::string& text, const Group& group);
  bool spaced_ = false;  // the plain form: a space between the count and the plural
};

// Appends `number` in decimal, with no leading zeros or spaces.
void AppendNumber(std::string& text, int number);

inline void AppendPiece(std::string& text, std::string_view piece) { text.append(piece); }
inline void AppendPiece(std::string& text, char piece) { text.push_back(piece); }
// Numbers of any integer type but char and bool, which read as something else.
template <std::integral Number>
requires(!std::same_as<Number, char> &&
         !std::same_as<Number, bool>) void AppendPiece(std::string& text, Number number) {
  AppendNumber(text, static_cast<int>(number));
}
void AppendPiece(std::string& text, const Counted& counted);
void AppendPiece(std::string& text, const Group& group);

// Appends each piece in turn: string views (and literals), characters, integers, a
// counted noun, a group.
template <typename... Pieces>
void Append(std::string& text, const Pieces&... pieces) {
  (AppendPiece(text, pieces), ...);
}

}  // namespace quendrel
