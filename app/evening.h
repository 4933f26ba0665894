// The evening a log holds: its encounters, their notes, and how its seeded session goes
// on. The window's --resume reads a log with this; it knows nothing of Qt, so that it
// can be tested, and read, on its own. The file is the roller's JSON Lines with lines of
// notes among them (docs/evening-format.md).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/desk.h"
#include "engine/kind_registry.h"

namespace quendrel {

// How a notes line names its encounter: by the seed and place the encounter's line has,
// by its place alone (an encounter of a dice script in the window), or, for a line with
// neither, by its line number in the file. A reshaped encounter is named by the seed and
// place of the one it reshapes (its "reshapes") and `reshape`, its count among the lines
// that reshape that one in the file, from 1: so it is never taken for the original.
struct EncounterName {
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> n;
  std::optional<std::uint64_t> line;  // from 1
  std::optional<std::uint64_t> reshape = std::nullopt;
  friend bool operator==(const EncounterName&, const EncounterName&) = default;
};

// One encounter line of the log, as far as the window uses it.
struct LoggedEncounter {
  std::uint64_t line = 0;  // its line number in the file, from 1
  Selections selections;
  std::vector<std::string> lines;
  std::vector<std::array<int, 2>> draws;  // [sides, face]; empty when the line has none
  // What each of the draws was read for; empty when the line has no such list beside them.
  std::vector<std::string> what;
  std::optional<int> roll;  // its "roll", the d100 that reached the kind
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> n;
  // Reshaped from another encounter, its "reshapes": not a step of its session's stream.
  bool reshaped = false;
  // Its "reshapes", the place of the encounter it reshapes, where that is a whole number,
  // and its count among the lines of the file that reshape that one, from 1.
  std::optional<std::uint64_t> reshapes;
  std::optional<std::uint64_t> reshape;
  // The d100 was rolled again until it reached one kind (quendrel-roll --kind).
  bool rolledForKind = false;
  std::optional<Kind> kind;  // its "kind", where this program knows the name
  // The last notes line naming it: the whole text left under it, its lines included.
  std::optional<std::string> notes;

  EncounterName Name() const;
};

struct Evening {
  std::vector<LoggedEncounter> encounters;  // in the order of the file
  // "line 7 cannot be read: ...", one for each line skipped, in the order of the file.
  std::vector<std::string> problems;
};

// Reads a whole log. Never fails: a line that cannot be read is told in `problems` and
// skipped, every other line kept. Blank lines are no lines of content and pass unsaid.
Evening ReadEvening(std::string_view text);

// How the evening's seeded session goes on: the session of the last seeded encounter,
// its encounters n = 1..K taken in order, as far as the log holds them all.
struct ResumePlan {
  std::optional<std::uint64_t> seed;  // none: the log holds no seeded session
  // The encounters to roll again, in order; step i is encounter i + 1 of the session.
  std::vector<const LoggedEncounter*> steps;
  std::uint64_t lastN = 0;  // the n of the session's last encounter in the log
  // Why the steps stop short of lastN, if they do: a sentence, or empty.
  std::string shortBy;
  std::size_t sessions = 0;  // sessions in the log, seeded or not
};

ResumePlan PlanResume(const Evening& evening);

// What a roll gave when it was rolled again: its lines and [sides, face] draws.
struct ReplayedRoll {
  std::vector<std::string> lines;
  std::vector<std::array<int, 2>> draws;
};

// Rolls one encounter again with the session's own dice and desk, as the step's
// encounter was rolled; a kind asked for is given. Gives nothing where the front end
// cannot roll it so (it cannot ask for a kind), which stops the replay before it; a
// throw counts as a roll that came out otherwise.
using ReplayRollFn =
    std::function<std::optional<ReplayedRoll>(const Selections&, std::optional<Kind>)>;

struct ResumeResult {
  std::uint64_t rolled = 0;  // encounters rolled again: the next roll is rolled + 1
  // What to tell the game master, a sentence each: the lines skipped, where the session
  // stands, what came out otherwise.
  std::vector<std::string> told;
};

// Rolls the plan's steps again through `roll`, comparing each with its line. `newSeed` is
// the seed of the session that starts where the log has none to go on with.
ResumeResult Replay(const ResumePlan& plan, const Evening& evening, const ReplayRollFn& roll,
                    std::uint64_t newSeed);

// A notes line naming its encounter, with its newline. Text that is not UTF-8 throws
// std::invalid_argument.
std::string NotesLine(std::string_view notes, const EncounterName& of);

}  // namespace quendrel
