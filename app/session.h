// How a session of the window starts: its dice, its seed and its log. The window rolls
// its encounters through a roll session (session/session.h) made from these.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/dice.h"

namespace quendrel {

class SessionLog;

// What a session of the window rolls with and where it keeps its encounters.
struct WindowSession {
  // A source of the caller's own (a test's scripted dice), which must outlive the form.
  // Without one the form rolls SeededDice(seed), as quendrel-roll --seed does.
  DiceSource* dice = nullptr;
  // The seed; none means one from the clock, taken when the window is created. With a
  // source of the caller's own, the seed that source stands for, which the log records.
  std::optional<std::uint64_t> seed;
  // Every encounter rolled is appended here as one JSON line, if given; it must outlive
  // the form.
  SessionLog* log = nullptr;
};

}  // namespace quendrel
