#include "cli/output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

namespace quendrel {

Output::Output(int fd) : fd_(fd), threshold_(isatty(fd) == 1 ? 0 : kPiece) {
  struct stat status {};
  regularFile_ = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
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
  std::size_t written = 0;
  while (written < buffer_.size()) {
    const ssize_t piece = write(fd_, buffer_.data() + written, buffer_.size() - written);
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
  const std::size_t written = Write();
  // A buffer that does not end on a mark (a message, the help) is one piece.
  if (marks_.empty() || marks_.back().first != buffer_.size()) {
    marks_.emplace_back(buffer_.size(), followerBuffer_.size());
  }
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
