// The window's lines for stderr (its seed, what went wrong), written so that a stderr
// nobody reads can never freeze the window: what it cannot take at once is dropped and
// counted, and the count is told once it takes text again.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

namespace quendrel {

class StderrLines {
 public:
  // Writes to `fd` (stderr, or a test's pipe), which stays the caller's.
  explicit StderrLines(int fd);
  ~StderrLines();
  StderrLines(const StderrLines&) = delete;
  StderrLines& operator=(const StderrLines&) = delete;

  // Writes `line` and a line end now, or drops it. Safe from any thread.
  void Write(std::string_view line);
  // Tells the count of lines dropped, if there is one and it can go now: for the end.
  void Finish();
  // Lines dropped and not yet told.
  std::size_t Dropped() const;

 private:
  // Writes as much of `text` as the descriptor takes now; gives the bytes written.
  std::size_t Put(const std::string& text);
  // Writes, as one text, the line end owed, the count of lines dropped and `line` if
  // `withLine`; gives whether all of it went out.
  bool Send(std::string_view line, bool withLine);

  mutable std::mutex mutex_;
  int fd_;
  bool own_ = false;      // fd_ is a descriptor of our own, non-blocking
  bool guarded_ = false;  // fd_ is the caller's, blocking: written only once poll allows
  bool midLine_ = false;  // a line went out in part: the next one starts on a line of its own
  std::size_t dropped_ = 0;
};

// The window's stderr.
StderrLines& Stderr();

// Qt's own messages go the same way, so that no warning of Qt's waits on stderr either.
void SendQtMessagesToStderr();

}  // namespace quendrel
