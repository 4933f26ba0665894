#include "app/session_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quendrel {

SessionLog::SessionLog(std::string path) : path_(std::move(path)) {
  // Appending at the end on every write, so two sessions sharing a log keep their lines
  // whole; close-on-exec, so the file goes to nothing the program might start.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd_ < 0) error_ = std::strerror(errno);
}

SessionLog::~SessionLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool SessionLog::Append(const std::string& text) {
  if (fd_ < 0) return false;
  // After a write that stopped inside a line, the next record starts on a line of its
  // own, so one failure costs one line and never garbles the next.
  const std::string record = midLine_ ? "\n" + text : text;
  std::size_t done = 0;
  while (done < record.size()) {
    const ssize_t n = ::write(fd_, record.data() + done, record.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error_ = n < 0 ? std::strerror(errno) : "the file took none of it";
      if (done > 0) midLine_ = true;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  midLine_ = false;
  return true;
}

}  // namespace quendrel
