// What most rows of the townsfolk, the slavers and the work gangs are: a text that a
// follow-on may complete. A follow-on is another table, whose row is told the same way,
// each face kept where the follow-on says, or something rolled once the text stands (a
// number, a scene of its own).
#pragma once

#include <cstdint>
#include <string>

#include "engine/desk.h"

namespace quendrel {

struct Clause {
  using More = void (*)(Desk&, std::string&);  // appends to the text it is given

  // Written follow-on first, so that in a table the short column leads and the text
  // runs on to the end of the line.
  constexpr Clause() = default;
  constexpr Clause(std::string_view text_) : text(text_) {}  // NOLINT: a text alone
  constexpr Clause(FollowOn<Clause> then_, std::string_view text_) : text(text_), then(then_) {}
  constexpr Clause(More more_, std::string_view text_) : text(text_), more(more_) {}
  constexpr Clause(FollowOn<Clause> then_, More more_, std::string_view text_)
      : text(text_), then(then_), more(more_) {}

  std::string_view text;
  FollowOn<Clause> then = {};  // a follow-on table, read after the text
  More more = nullptr;         // what comes last
};

// Appends the clause, then its follow-on's clause, then what `more` adds, in that
// order, which is also the order of their dice.
inline void Tell(Desk& desk, std::string& target, const Clause& clause) {
  target.append(clause.text);
  if (clause.then) Tell(desk, target, desk.Roll(clause.then));
  if (clause.more != nullptr) clause.more(desk, target);
}

// A number told in the text: the dice, the words that follow it (" minutes.") and the
// register the kind keeps it in, where it keeps one.
struct Number {
  Dice dice;
  std::string_view after;
  std::int32_t Desk::*keep = nullptr;
};

// A `more` that tells `number`: appends it and the words that follow it.
template <const Number& number>
void Tell(Desk& desk, std::string& target) {
  const int value = desk.Roll(number.dice);
  if (number.keep != nullptr) desk.*number.keep = value;
  Append(target, value, number.after);
}

}  // namespace quendrel
