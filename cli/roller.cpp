#include "cli/roller.h"

#include <unistd.h>

#include <csignal>
#include <string_view>

#include "cli/odds.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/run.h"
#include "cli/stop_signals.h"
#include "engine/location_tables.h"

namespace quendrel {
namespace {

// `beforeRolling` runs once the command line is read and the run goes ahead.
int Run(int argc, const char* const* argv, Output& out, Output& err, void (*beforeRolling)()) {
  const CommandLine line = ParseCommandLine(argc, argv);
  switch (line.action) {
    case CommandLine::Action::kShow: out.Text() += line.text; return Finish(out, err, kExitOk);
    case CommandLine::Action::kUsage:
      err.Text().append("quendrel-roll: ").append(line.text).append("\n").append(kHelpHint);
      return Finish(out, err, kExitUsage);
    case CommandLine::Action::kBadTables:
      err.Text() += line.text;
      return Finish(out, err, kExitUsage);
    case CommandLine::Action::kRun: break;
  }
  if (beforeRolling != nullptr) beforeRolling();
  if (line.options.odds) {
    AppendOdds(*ChooseTable(line.options.selections), line.options.tables.get(), line.options.json,
               out.Text());
    return Finish(out, err, kExitOk);
  }
  return RollEncounters(line.options, out, err);
}

}  // namespace

int RunRoller(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  Output outText(out), errText(err);
  return Run(argc, argv, outText, errText, nullptr);
}

int RunRoller(int argc, const char* const* argv, int outFd, int errFd) {
  Output outText(outFd), errText(errFd);
  // The stop signals are caught only once the command line, and any dice file it names,
  // has been read: until then Ctrl-C ends the program at once, even inside a read.
  return Run(argc, argv, outText, errText, CatchStopSignals);
}

int RollerMain(int argc, const char* const* argv) {
  // A closed pipe comes back as a failed write, so that the trace buffered so far is
  // still written before the run ends.
  std::signal(SIGPIPE, SIG_IGN);
  const int code = RunRoller(argc, argv, STDOUT_FILENO, STDERR_FILENO);
  // Stopped by a signal: what was held is written; end as the signal ends a process,
  // unless the output failed, which its own code says.
  if (StopSignal() != 0 && code != kExitFailure && code != kExitBrokenPipe) EndByStopSignal();
  if (code == kExitBrokenPipe) {
    // End as a broken pipe ends any tool, for the shell's usual status.
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  return code;
}

}  // namespace quendrel
