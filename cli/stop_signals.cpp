#include "cli/stop_signals.h"

#include <unistd.h>

#include <csignal>

namespace quendrel {
namespace {

volatile std::sig_atomic_t stopSignal = 0;
volatile std::sig_atomic_t stopsAsked = 0;

// The three signals are held off while it runs, so the count is never raced.
extern "C" void AskToStop(int signal) {
  stopSignal = signal;
  if (stopsAsked < 2) stopsAsked = stopsAsked + 1;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

}  // namespace

void CatchStopSignals() {
  for (int signal : kStopSignals) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = AskToStop;
    sigemptyset(&action.sa_mask);
    for (int held : kStopSignals) sigaddset(&action.sa_mask, held);
    // No SA_RESTART: a write blocked on a reader that does not read returns, so that
    // the stop is taken at once (see Output::Write).
    action.sa_flags = 0;
    sigaction(signal, &action, nullptr);
  }
}

int StopSignal() { return stopSignal; }

bool StopAskedTwice() { return stopsAsked >= 2; }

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
