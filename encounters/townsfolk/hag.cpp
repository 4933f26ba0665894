// Old crones of the street: one hag or a few, and now and then a high-level witch
// hiding among them.
#include <string>

#include "encounters/townsfolk/subgenerators.h"

namespace quendrel {
namespace {

// One time in five a witch in disguise is among them.
constexpr auto kWitchPresent = MakeTable<bool>("witch", 10, {{2, true}, {10, false}});

// What follows an activity's text: nothing, the curse die, or the fortune's price and chance.
enum class HagFollowOn { None, Curse, Fortune };

// Each activity in the four ways it is told. The ordinary one and the witch one are whole
// sentences; the ordinary group form follows "N Hags "; the witch-group form follows a
// clause closed by a comma, and speaks of the group in rows 1-12 and of the witch after that.
struct HagActivity {
  HagFollowOn followOn;
  std::string_view one;
  std::string_view group;
  std::string_view witchOne;
  std::string_view witchGroup;
};

constexpr auto kHagActivities = MakeTable<HagActivity>(
    "hag activity", 20,
    {{5,
      {HagFollowOn::Curse, "The hag begs the characters for alms; if refused, she ",
       "beg the characters for alms; if refused, one of the hags ",
       "She begs the characters for alms; if refused, she ",
       "and together they beg the characters for alms; if refused, the witch "}},
     {9,
      {HagFollowOn::None, "The hag offers the characters some advice.",
       "offer the characters some advice.", "She offers the characters some advice.",
       "and together they offer the characters some advice."}},
     {12,
      {HagFollowOn::Fortune, "The hag offers to tell the fortune of one of the characters for ",
       "offer to tell the fortune of one of the characters for ",
       "She offers to tell the fortune of one of the characters for ",
       "and together they offer to tell the fortune of one of the characters for "}},
     {14,
      {HagFollowOn::None, "The hag offers the characters a warning.",
       "offer the characters a warning.", "She offers the characters a warning.",
       "and the witch offers the characters a warning."}},
     {16,
      {HagFollowOn::None, "The hag spits on one of the characters.",
       "spit on one of the characters.", "She spits on one of the characters.",
       "and the witch spits on one of the characters."}},
     {18,
      {HagFollowOn::None, "The hag bumps into one of the characters by accident.",
       "bump into one of the characters by accident.",
       "She bumps into one of the characters by accident.",
       "and the witch bumps into one of the characters by accident."}},
     {19,
      {HagFollowOn::None,
       "The hag makes a prophecy about one of the characters, with a 60% chance that it is true.",
       "make a prophecy about one of the characters, with a 60% chance that it is true.",
       "She makes a prophecy about one of the characters, with a 60% chance that it is true.",
       "and the witch makes a prophecy about one of the characters, with a 60% chance that it "
       "is true."}},
     // Ordinary hags always take the character for someone else; the witch never errs.
     {20,
      {HagFollowOn::None, "The hag mistakes one of the characters for someone she knows.",
       "mistake one of the characters for someone they know.",
       "She recognizes one of the characters.",
       "and the witch recognizes one of the characters."}}});

// Completes the begging rows: whoever curses "pretends" or "lays", so one verb form serves all.
constexpr auto kCurse = TextTable("curse", 10,
                                  {{2, "pretends to lay a curse on one of the characters."},
                                   {10, "lays a real curse on one of the characters."}});

}  // namespace

void hag(Desk& desk, std::string& target) {
  target.clear();
  const int hags = desk.d(3, "hags");
  const bool witch = desk.Roll(kWitchPresent);
  const HagActivity& activity = desk.Roll(kHagActivities);
  int points = 0;
  if (witch) {
    const int first = desk.d(12, "witch points");
    const int second = desk.d(12, "witch points");
    points = first + second + 36;
  }

  if (!witch && hags == 1) {
    target = activity.one;
  } else if (!witch) {
    target = std::to_string(hags);
    target += " Hags ";
    target += activity.group;
  } else if (hags == 1) {
    target = "The hag is a high-level witch in disguise (";
    target += std::to_string(points);
    target += " points).  ";
    target += activity.witchOne;
  } else {
    target = std::to_string(hags);
    target += " hags come along, one of them a high-level witch in disguise (";
    target += std::to_string(points);
    target += " points), ";
    target += activity.witchGroup;
  }

  switch (activity.followOn) {
    case HagFollowOn::None: break;
    case HagFollowOn::Curse: target += desk.Roll(kCurse); break;
    case HagFollowOn::Fortune:
      target += std::to_string(desk.d(10, "fortune price") + 1);
      target += " copper pieces.  ";
      target += std::to_string(desk.d(10, "fortune chance") + 10);
      target += "% chance it's true.";
      break;
  }
}

}  // namespace quendrel
