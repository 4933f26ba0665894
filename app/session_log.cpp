#include "app/session_log.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace quendrel {

namespace {

bool WouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

SessionLog::SessionLog(std::string path) : path_(std::move(path)) {
  // Appending at the end on every write, so two sessions sharing a log keep their lines
  // whole; close-on-exec, so the file goes to nothing the program might start.
  // Non-blocking, so that neither the open of a pipe nobody reads nor a write to a full
  // one can freeze the window; on a regular file it changes nothing.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0) {
    error_ = errno == ENXIO ? "it is a pipe that nothing reads (start its reader first)"
                            : std::strerror(errno);
    return;
  }
  struct stat status {};
  regular_ = ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
  // One window at a time: two appending to one evening would fork its session. The lock
  // goes with the descriptor, so it holds until this log is closed, however that happens.
  if (regular_ && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    inUse_ = errno == EWOULDBLOCK;
    error_ = inUse_ ? "it is open in another window" : std::strerror(errno);
    ::close(fd_);
    fd_ = -1;
    return;
  }
  // A file that ends inside a line (a writer cut short) would have the first record glued
  // to that line, and both lost to a reader: the record starts on a line of its own.
  // (The log is open for writing only, so its end is read through a second descriptor.)
  if (regular_ && status.st_size > 0) {
    const int reader = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat read {};
    char last = '\n';
    if (reader >= 0 && ::fstat(reader, &read) == 0 && read.st_ino == status.st_ino &&
        read.st_dev == status.st_dev && ::pread(reader, &last, 1, read.st_size - 1) == 1)
      midLine_ = last != '\n';
    if (reader >= 0) ::close(reader);
  }
}

SessionLog::~SessionLog() {
  if (fd_ >= 0) ::close(fd_);
}

std::string SessionLog::Failure(const std::string& why) const {
  return what_ + " could not be written to the log " + path_ + ": " + why;
}

std::string SessionLog::Append(const std::string& record, std::string_view what) {
  what_ = what;
  took_ = false;
  if (fd_ < 0) return Failure(error_);
  if (!held_.empty()) {
    std::string stuck = SendHeld();
    if (!stuck.empty()) return stuck;
  }
  // What waits goes first: the file gets every record in the order written, or none.
  std::string told;
  if (!pending_.empty()) {
    told = Retry();
    if (!pending_.empty()) return Queue(record, told);
  }
  bool passes = false;
  std::string problem = Write(record, passes);
  if (problem.empty()) {
    took_ = true;
    const std::string nameless = Nameless();
    return told.empty() ? nameless : nameless.empty() ? told : told + ". " + nameless;
  }
  return passes ? Queue(record, told) : problem;
}

// A tail held back from the last record goes first, and while it cannot, nothing else
// may follow it. Gives what to tell while it is stuck.
std::string SessionLog::SendHeld() {
  const ssize_t n = ::write(fd_, held_.data(), held_.size());
  if (n > 0) held_.erase(0, static_cast<std::size_t>(n));
  if (held_.empty()) return {};
  if (n < 0 && !WouldBlock(errno)) {
    error_ = std::strerror(errno);
    held_.clear();
    midLine_ = true;
    return Failure(error_ + "; the line before it stays broken");
  }
  error_ = "its reader is not reading, and the window does not wait for it";
  return Failure(error_);
}

std::string SessionLog::Nameless() {
  if (!regular_ || toldNameless_) return {};
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || status.st_nlink != 0) return {};
  toldNameless_ = true;
  return "The log " + path_ +
         " no longer has a name: it was deleted, and this encounter and every one after "
         "it go to a file no one can open again";
}

// A record that must wait behind a file that takes nothing for now (a full disk, a
// quota): kept, in order, and said once until it is written.
std::string SessionLog::Queue(const std::string& record, const std::string& told) {
  if (pendingBytes_ + record.size() > kPendingBytes)
    return Failure(error_ + "; too much already waits to be written, so this is lost");
  pending_.push_back(record);
  pendingBytes_ += record.size();
  took_ = true;
  if (toldWaiting_) return told;
  toldWaiting_ = true;
  return what_ + " could not be written to the log " + path_ + " yet: " + error_ +
         "; it waits, with all that follows it, and is written as soon as the file takes it";
}

std::string SessionLog::Retry() {
  if (fd_ < 0 || pending_.empty()) return {};
  while (!pending_.empty()) {
    bool passes = false;
    const std::string problem = Write(pending_.front(), passes);
    if (!problem.empty() && passes) return {};  // still full: it waits
    if (!problem.empty()) {
      // It will never go: said, with how much goes with it.
      const std::size_t lost = pending_.size();
      pending_.clear();
      pendingBytes_ = 0;
      toldWaiting_ = false;
      return "The " + std::to_string(lost) + " lines that waited for the log " + path_ +
             " cannot be written: " + error_;
    }
    pendingBytes_ -= pending_.front().size();
    pending_.pop_front();
  }
  toldWaiting_ = false;
  return "Everything that waited is written to the log " + path_ + " now";
}

std::string SessionLog::Write(const std::string& record, bool& passes) {
  passes = false;
  // After a write that stopped inside a line for good, the next record starts on a line
  // of its own, so one failure costs one line and never garbles the next.
  const std::string text = midLine_ ? "\n" + record : record;
  std::size_t done = 0;
  // Where this process's bytes of the record went, so that only they are taken back.
  off_t begin = -1, end = -1;
  bool contiguous = true;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      if (regular_) {
        const off_t at = ::lseek(fd_, 0, SEEK_CUR);  // O_APPEND leaves it past our bytes
        if (begin < 0) {
          begin = at - n;
        } else if (at - n != end) {
          contiguous = false;
        }
        end = at;
      }
      continue;
    }
    const int failure = n < 0 ? errno : 0;
    // A full disk or quota passes; so the record can wait for room, where none of it
    // stays in the file.
    const bool full = regular_ && (failure == ENOSPC || failure == EDQUOT);
    error_ = n < 0 ? std::strerror(failure) : "the file took none of it";
    if (n < 0 && failure == EPIPE) error_ = "its reader has gone (" + error_ + ")";
    if (done == 0) {
      if (WouldBlock(failure))
        error_ = "its reader is not reading, and the window does not wait for it";
      passes = full;
      return Failure(error_);
    }
    return PartWritten(text, done, failure, contiguous, begin, end, full, passes);
  }
  midLine_ = false;
  return {};
}

std::string SessionLog::PartWritten(const std::string& text, std::size_t done, int failure,
                                    bool contiguous, off_t begin, off_t end, bool full,
                                    bool& passes) {
  if (!regular_ && WouldBlock(failure)) {
    // A pipe took part of the record: the rest waits its turn, ahead of the next one.
    held_ = text.substr(done);
    midLine_ = false;
    took_ = true;
    return what_ + " is only partly written to the log " + path_ +
           ": its reader is not reading; the rest follows when it reads";
  }
  if (regular_) {
    // Take back exactly what this write left, and only while no other writer has put
    // anything after it.
    struct stat status {};
    if (contiguous && ::fstat(fd_, &status) == 0 && status.st_size == end &&
        ::ftruncate(fd_, begin) == 0) {
      // midLine_ stands: whatever broke the line before this record is still there.
      passes = full;
      return Failure(error_ + "; what of it had reached the file was taken back");
    }
    midLine_ = true;
    return Failure(error_ + "; part of it stays in the file, which another program wrote to since");
  }
  midLine_ = true;
  return Failure(error_ + "; part of it reached the log and cannot be taken back");
}

std::string SessionLog::Finish(int waitMs) {
  if (fd_ >= 0 && !pending_.empty()) {
    Retry();
    if (!pending_.empty())
      return std::to_string(pending_.size()) + " lines could not be written to the log " + path_ +
             ": " + error_ + "; they are lost with the window";
  }
  if (fd_ < 0 || held_.empty()) return {};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!held_.empty()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - std::chrono::steady_clock::now())
                          .count();
    if (left <= 0) break;
    pollfd ready{fd_, POLLOUT, 0};
    if (::poll(&ready, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
    const ssize_t n = ::write(fd_, held_.data(), held_.size());
    if (n > 0) {
      held_.erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && !WouldBlock(errno) && errno != EINTR) {
      break;
    }
  }
  if (held_.empty()) return {};
  held_.clear();
  return "the last encounter could not be written whole to the log " + path_ +
         ": its reader did not read it";
}

}  // namespace quendrel
