#include "app/ending_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>

namespace quendrel {

// TERM (logout, shutdown), HUP (the terminal closed) and INT (Ctrl-C) end the window as
// Ctrl+Q does, its notes written: the handler only writes the signal's number to a pipe,
// which the event loop reads (the usual safe way, as nothing else is safe in a handler).
namespace {

int endingPipe[2] = {-1, -1};
volatile std::sig_atomic_t endedBy = 0;

void OnEndingSignal(int signal) {
  endedBy = signal;
  const char byte = static_cast<char>(signal);
  const int saved = errno;
  (void)!::write(endingPipe[1], &byte, 1);
  errno = saved;
}

}  // namespace

void CatchEndingSignals() {
  if (::pipe2(endingPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  struct sigaction action {};
  action.sa_handler = OnEndingSignal;
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

// Closes every window, so that each writes its notes, and ends the loop.
void WatchEndingSignals(QObject* owner) {
  if (endingPipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(endingPipe[0], QSocketNotifier::Read, owner);
  QObject::connect(notifier, &QSocketNotifier::activated, owner, [] {
    char bytes[16];
    while (::read(endingPipe[0], bytes, sizeof bytes) > 0) {
    }
    QApplication::closeAllWindows();
    QApplication::quit();
  });
}

int EndingSignal() { return endedBy; }

}  // namespace quendrel
