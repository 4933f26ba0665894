#include <unistd.h>

#include <csignal>

#include "cli/roller.h"

int main(int argc, char** argv) {
  const int code = quendrel::RunRoller(argc, argv, STDOUT_FILENO, STDERR_FILENO);
  if (code == quendrel::kExitBrokenPipe) {
    // Reached only when SIGPIPE was ignored by whoever started us; end as if it had not been.
    std::signal(SIGPIPE, SIG_DFL);
    std::raise(SIGPIPE);
  }
  return code;
}
