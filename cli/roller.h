// quendrel-roll: the encounter desk from the command line, for scripting, export and
// exact dice paths.
#pragma once

#include <iosfwd>

namespace quendrel {

// Exit codes of the roller.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // the output could not be written
inline constexpr int kExitUsage = 2;    // unknown option, bad value, --seed with --dice
inline constexpr int kExitDice = 3;     // the dice script does not fit the dice drawn
// --again names a die that no face of changes the encounter's lines.
inline constexpr int kExitDecidesNothing = 4;

// What every usage error's message ends with.
inline constexpr char kHelpHint[] = "Run with --help for the options.\n";
// The reader went away (a closed pipe): the roller stops quietly, and RollerMain ends
// the process as a broken pipe ends any tool, so that a shell sees the usual status.
inline constexpr int kExitBrokenPipe = 128 + 13;

// Runs the roller on the given arguments (argv[0] is the program name), writing
// encounters to `out` and errors and traces to `err`. Gives the exit code.
int RunRoller(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
// The same on file descriptors, as main runs it: a failed write is reported by its cause.
int RunRoller(int argc, const char* const* argv, int outFd, int errFd);

// What main does: runs on stdout and stderr and, when the reader has gone, ends the
// process by SIGPIPE (after writing out what stderr holds), whether or not the caller
// ignored that signal.
int RollerMain(int argc, const char* const* argv);

}  // namespace quendrel
