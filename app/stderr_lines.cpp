#include "app/stderr_lines.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <string>

namespace quendrel {

StderrLines::StderrLines(int fd) : fd_(fd) {
  // A regular file takes what it is given whatever its readers do: written as it is.
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return;
  // Elsewhere (a pipe, a terminal) a descriptor of its own, non-blocking, as the log has:
  // opening it anew gives flags of its own, which leaves the caller's descriptor, shared
  // with the shell and whatever else writes there, as it was.
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  const int reopened = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (reopened >= 0) {
    fd_ = reopened;
    own_ = true;
    return;
  }
  // What cannot be opened anew (a socket, a pipe whose reader has gone) is written only
  // when poll says it takes text, a line at a time.
  guarded_ = true;
}

StderrLines::~StderrLines() {
  if (own_) ::close(fd_);
}

std::size_t StderrLines::Put(const std::string& text) {
  if (guarded_) {
    pollfd ready{fd_, POLLOUT, 0};
    if (::poll(&ready, 1, 0) != 1 || (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
      return 0;
  }
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool StderrLines::Send(std::string_view line, bool withLine) {
  std::string text = midLine_ ? "\n" : "";
  if (dropped_ > 0) {
    text += "quendrel: " + std::to_string(dropped_) + (dropped_ == 1 ? " line" : " lines") +
            " for stderr went unwritten: its reader was not reading\n";
  }
  if (withLine) text.append(line) += '\n';
  // One write: a pipe takes a short text whole or not at all.
  const std::size_t done = Put(text);
  if (done == text.size()) {
    midLine_ = false;
    dropped_ = 0;
    return true;
  }
  if (done > 0) midLine_ = true;
  return false;
}

void StderrLines::Write(std::string_view line) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!Send(line, true)) ++dropped_;
}

void StderrLines::Finish() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (dropped_ > 0) Send({}, false);
}

std::size_t StderrLines::Dropped() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

StderrLines& Stderr() {
  static StderrLines lines(STDERR_FILENO);
  return lines;
}

namespace {

void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  Stderr().Write(qFormatLogMessage(type, context, text).toStdString());
}

}  // namespace

void SendQtMessagesToStderr() { qInstallMessageHandler(PassOn); }

}  // namespace quendrel
