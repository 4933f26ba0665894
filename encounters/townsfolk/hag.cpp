// Old crones of the street: one hag or a few, and now and then a high-level witch
// hiding among them.
#include "encounters/clause.h"
#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// Witch: d10; upper face, whether a witch in disguise is among them (one time in five).
constexpr auto kWitchPresent = MakeTable<bool>("witch among them", 10)({
    {2,  true },
    {10, false},
});

// Each activity in the four ways it is told, and what completes whichever is told. The
// ordinary one and the witch one are whole sentences; the ordinary group form follows
// "N Hags "; the witch-group form follows a clause closed by a comma, and speaks of the
// group in rows 1-12 and of the witch after that.
struct Activity {
  std::string_view one;
  std::string_view group;
  std::string_view witchOne;
  std::string_view witchGroup;
  FollowOn<Clause> then = {};
  Clause::Last last = nullptr;
};

extern const Table<Clause, 2> kCurse;
void Fortune(Desk& desk, std::string& text);

// clang-format off
// Hag activity: d20; upper face, then one per line: one hag, a group (after "N Hags "),
// the witch alone, the witch in a group (after "..., "); the follow-on, what comes last.
constexpr auto kActivities = MakeTable<Activity>("hag activity", 20)({
    { 5, {"The hag begs the characters for alms; if refused, she ",
          "beg the characters for alms; if refused, one of the hags ",
          "She begs the characters for alms; if refused, she ",
          "and together they beg the characters for alms; if refused, the witch ",
          kCurse}},
    { 9, {"The hag offers the characters some advice.",
          "offer the characters some advice.",
          "She offers the characters some advice.",
          "and together they offer the characters some advice."}},
    {12, {"The hag offers to tell the fortune of one of the characters for ",
          "offer to tell the fortune of one of the characters for ",
          "She offers to tell the fortune of one of the characters for ",
          "and together they offer to tell the fortune of one of the characters for ",
          {}, Fortune}},
    {14, {"The hag offers the characters a warning.",
          "offer the characters a warning.",
          "She offers the characters a warning.",
          "and the witch offers the characters a warning."}},
    {16, {"The hag spits on one of the characters.",
          "spit on one of the characters.",
          "She spits on one of the characters.",
          "and the witch spits on one of the characters."}},
    {18, {"The hag bumps into one of the characters by accident.",
          "bump into one of the characters by accident.",
          "She bumps into one of the characters by accident.",
          "and the witch bumps into one of the characters by accident."}},
    {19, {"The hag makes a prophecy about one of the characters, with a 60% chance that it "
          "is true.",
          "make a prophecy about one of the characters, with a 60% chance that it is true.",
          "She makes a prophecy about one of the characters, with a 60% chance that it is "
          "true.",
          "and the witch makes a prophecy about one of the characters, with a 60% chance "
          "that it is true."}},
    // Ordinary hags always take the character for someone else; the witch never errs.
    {20, {"The hag mistakes one of the characters for someone she knows.",
          "mistake one of the characters for someone they know.",
          "She recognizes one of the characters.",
          "and the witch recognizes one of the characters."}},
});
// clang-format on

constexpr Dice kWitchPoints{2, 12, 36, "witch points"};

// Curse: d10; upper face, what follows "if refused, ...". Whoever curses "pretends" or
// "lays", so one verb form serves all.
constexpr Table<Clause, 2> kCurse = MakeTable<Clause>("curse", 10)({
    {2,  "pretends to lay a curse on one of the characters."},
    {10, "lays a real curse on one of the characters."      },
});

constexpr Number kPrice({1, 10, 1, "fortune price"}, " copper pieces.  ");
constexpr Number kChance({1, 10, 10, "fortune chance"}, "% chance it's true.");

void Fortune(Desk& desk, std::string& text) {
  Tell<kPrice>(desk, text);
  Tell<kChance>(desk, text);
}

}  // namespace

void hag(Desk& desk, std::string& target) {
  const int hags = desk.d(3, "hags");
  const bool witch = desk.Roll(kWitchPresent);
  const Activity& activity = desk.Roll(kActivities);
  target.clear();
  std::string_view told;
  if (!witch && hags == 1) {
    told = activity.one;
  } else if (!witch) {
    Append(target, hags, " Hags ");
    told = activity.group;
  } else if (hags == 1) {
    Append(target, "The hag is a high-level witch in disguise (", desk.Roll(kWitchPoints),
           " points).  ");
    told = activity.witchOne;
  } else {
    Append(target, hags, " hags come along, one of them a high-level witch in disguise (",
           desk.Roll(kWitchPoints), " points), ");
    told = activity.witchGroup;
  }
  Tell(desk, target, {told, activity.then, activity.last});
}

}  // namespace quendrel
