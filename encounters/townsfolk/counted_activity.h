// What peasants and sailors do: a row told after the number of them, in the form that
// agrees with it, and what may follow it.
#pragma once

#include <string>

#include "engine/desk.h"

namespace quendrel {

struct CountedActivity {
  FollowOn<Forms> then;                // a follow-on, told in the form of the number
  void (*scene)(Desk&, std::string&);  // or a scene of another kind, after the text
  Forms text;                          // one: the whole sentence; more: after the number
  std::string_view opening = {};       // more, where the row names them first: before it
};

// Appends what follows the row's text, in the order of their dice: the follow-on in the
// form of the number, then the scene.
inline void TellWhatFollows(Desk& desk, std::string& target, const CountedActivity& activity,
                            int count) {
  if (activity.then) target.append(desk.Roll(activity.then).For(count));
  // Built apart: the scene empties whatever it is given.
  if (activity.scene != nullptr) AppendTold(desk, target, activity.scene);
}

}  // namespace quendrel
