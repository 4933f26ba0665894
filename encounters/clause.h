// The one shape of a row that reads on: a text in its one and its many form, the table
// it leads on to, and what comes last. Rows of that shape are told one way, by Tell,
// which is also the order of their dice.
//
//   {"A girl from a brothel is moonlighting on the street.", kFollowed}
//   {{"A drunk staggers into the character, and ", "Two drunks stagger into the "
//     "character, and "}, {kReaction, &Desk::Roll1}}
//   {"The trance lasts ", {}, Tell<kTrance>}
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/desk.h"

namespace quendrel {

struct Clause {
  // What comes last: a number, a scene told apart, a closing of the row's own. It appends
  // to the text it is given.
  using Last = void (*)(Desk&, std::string& text);

  Forms text;             // for one and for many; a text that reads the same is written once
  FollowOn<Clause> then;  // the follow-on table, whose clause is told after the text
  Last last = nullptr;    // after both

  constexpr Clause() = default;
  // A text alone, as most rows are: `{4, "damnation."}`.
  constexpr Clause(const char* text_) : text(text_) {}       // NOLINT: a row is its text
  constexpr Clause(std::string_view text_) : text(text_) {}  // NOLINT: a row is its text
  // A text in its two forms: `{8, {"turns belligerent.", "turn belligerent."}}`.
  constexpr Clause(const char* one, const char* many) : text(one, many) {}
  constexpr Clause(Forms text_, FollowOn<Clause> then_ = {},  // NOLINT: a row is its text
                   Last last_ = nullptr)
      : text(text_), then(then_), last(last_) {}
};

// Tells a clause: its text in the form that agrees with `count`, then its follow-on's
// clause told the same way, then what comes last. A row without a follow-on, or with
// nothing to come last, adds nothing there.
inline void Tell(Desk& desk, std::string& text, const Clause& clause, int count = 1) {
  Append(text, clause.text.For(count));
  if (clause.then) Tell(desk, text, desk.Roll(clause.then), count);
  if (clause.last != nullptr) clause.last(desk, text);
}

// A number told in the text: the dice, the words that follow it (" minutes.") and the
// register the kind keeps it in, where it keeps one.
struct Number {
  Dice dice;
  std::string_view after;
  std::int32_t Desk::*keep = nullptr;

  constexpr Number(Dice dice_, std::string_view after_, std::int32_t Desk::*keep_ = nullptr)
      : dice(dice_), after(after_), keep(keep_) {}
};

// What comes last for `number`: the number and the words that follow it.
template <const Number& number>
void Tell(Desk& desk, std::string& text) {
  const int value = desk.Roll(number.dice);
  if (number.keep != nullptr) desk.*number.keep = value;
  Append(text, value, number.after);
}

// What comes last for a teller that empties the text it is given (a scene of another
// kind, a link of the recognition chain): it tells apart, and its text joins this one.
template <void (*tell)(Desk&, std::string&)>
void TellApart(Desk& desk, std::string& text) {
  AppendTold(desk, text, tell);
}

}  // namespace quendrel
