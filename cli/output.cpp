#include "cli/output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace quendrel {

Output::Output(int fd) : fd_(fd), threshold_(isatty(fd) == 1 ? 0 : kPiece) {
  buffer_.reserve(kPiece + kPiece / 2);
}

Output::Output(std::ostream& stream) : stream_(&stream) {}

void Output::Flush() {
  if (failed_ || buffer_.empty()) {
    buffer_.clear();
    return;
  }
  if (stream_ != nullptr) {
    stream_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    stream_->flush();
    if (!*stream_) {
      failed_ = true;
      problem_ = "the stream refused the text";
    }
    buffer_.clear();
    return;
  }
  const char* next = buffer_.data();
  std::size_t left = buffer_.size();
  while (left > 0) {
    const ssize_t written = write(fd_, next, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      brokenPipe_ = errno == EPIPE;
      problem_ = std::strerror(errno);
      break;
    }
    next += written;
    left -= static_cast<std::size_t>(written);
  }
  buffer_.clear();
}

}  // namespace quendrel
