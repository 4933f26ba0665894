#include "cli/output.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ostream>

#include "cli/stop_signals.h"

namespace quendrel {

Output::Output(int fd) : fd_(fd), threshold_(isatty(fd) == 1 ? 0 : kPiece) {
  struct stat status {};
  const bool known = fstat(fd, &status) == 0;
  regularFile_ = known && S_ISREG(status.st_mode);
  pipe_ = known && S_ISFIFO(status.st_mode);
  buffer_.reserve(kPiece + kPiece / 2);
}

Output::Output(std::ostream& stream) : stream_(&stream) {}

std::size_t Output::Write() {
  if (stream_ != nullptr) {
    stream_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    stream_->flush();
    if (*stream_) return buffer_.size();
    failed_ = true;
    problem_ = "the stream refused the text";
    return 0;
  }
  // To a pipe, each write is whole encounters of at most PIPE_BUF bytes, which the pipe
  // takes whole or, interrupted by a stop signal while it waits for room, not at all: the
  // pipe always ends on a whole encounter, and a stop is taken at once. Only an encounter
  // longer than that is written on its own in more than one piece; once begun, it is
  // finished, unless a stop is asked for twice.
  std::size_t written = 0;
  std::size_t next = 0;  // the first mark after `written`
  while (written < buffer_.size()) {
    while (marks_[next].first <= written) ++next;  // the last mark is the buffer's end
    const bool whole = written == 0 || (next > 0 && marks_[next - 1].first == written);
    if (StopSignal() != 0 && (whole ? !TakesMoreNow() : StopAskedTwice())) break;
    std::size_t end = marks_[next].first;
    if (!pipe_) {
      end = buffer_.size();
    } else if (whole) {
      for (std::size_t m = next + 1; m < marks_.size() && marks_[m].first - written <= PIPE_BUF;
           ++m) {
        end = marks_[m].first;
      }
    }
    const ssize_t piece = write(fd_, buffer_.data() + written, end - written);
    if (piece < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      brokenPipe_ = errno == EPIPE;
      problem_ = std::strerror(errno);
      break;
    }
    written += static_cast<std::size_t>(piece);
  }
  return written;
}

bool Output::TakesMoreNow() const {
  pollfd ready{fd_, POLLOUT, 0};
  // An error or a reader gone counts as ready: the write then says what it is.
  return poll(&ready, 1, 0) == 1;
}

std::size_t Output::TakeBack(std::size_t written) {
  std::size_t whole = 0;
  for (const auto& mark : marks_) {
    if (mark.first <= written) whole = mark.first;
  }
  const std::size_t fragment = written - whole;
  // A reader that went away sees nothing more, whatever is left.
  if (fragment == 0 || brokenPipe_) return whole;
  if (!regularFile_) {
    problem_ += "; the output cannot take back the encounter it cut short";
    return whole;
  }
  // The file position is where the write stopped, appending or not.
  const off_t end = lseek(fd_, 0, SEEK_CUR);
  if (end < 0 || ftruncate(fd_, end - static_cast<off_t>(fragment)) != 0) {
    problem_ =
        problem_ + "; the encounter it cut short could not be taken back: " + std::strerror(errno);
    return whole;
  }
  lseek(fd_, end - static_cast<off_t>(fragment), SEEK_SET);
  return whole;
}

void Output::Flush() {
  if (failed_ || buffer_.empty()) {
    buffer_.clear();
    followerBuffer_.clear();
    marks_.clear();
    return;
  }
  // A buffer that does not end on a mark (a message, the help) is one piece.
  if (marks_.empty() || marks_.back().first != buffer_.size()) {
    marks_.emplace_back(buffer_.size(), followerBuffer_.size());
  }
  const std::size_t written = Write();
  const std::size_t whole = failed_ ? TakeBack(written) : written;
  if (follower_ != nullptr) {
    std::size_t followerWhole = 0;
    for (const auto& mark : marks_) {
      if (mark.first <= whole) followerWhole = mark.second;
    }
    if (followerWhole > 0) {
      follower_->Text().append(followerBuffer_, 0, followerWhole);
      follower_->Done();
    }
  }
  buffer_.clear();
  followerBuffer_.clear();
  marks_.clear();
}

}  // namespace quendrel
