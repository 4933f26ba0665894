#include "cli/stop_signals.h"

#include <unistd.h>

#include <csignal>

namespace quendrel {
namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void AskToStop(int signal) { stopSignal = signal; }

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void CatchStopSignals() {
  for (int signal : kStopSignals) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    // Writes under way go on: what is held is written out whole.
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
  }
}

int StopSignal() { return stopSignal; }

void EndByStopSignal() {
  const int signal = stopSignal;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the default action of these signals ends the process
}

}  // namespace quendrel
