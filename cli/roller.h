// quendrel-roll: the encounter desk from the command line, for scripting, export and
// exact dice paths.
#pragma once

#include <iosfwd>

namespace quendrel {

// Exit codes of the roller.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;  // unknown option, bad value, --seed with --dice
inline constexpr int kExitDice = 3;   // the dice script does not fit the dice drawn

// Runs the roller on the given arguments (argv[0] is the program name), writing
// encounters to `out` and errors and traces to `err`. Gives the exit code.
int RunRoller(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace quendrel
