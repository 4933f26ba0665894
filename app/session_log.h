// The window's session log: every encounter rolled, appended to a file as one JSON line
// in the roller's schema, so a game master can look back at one the next click cleared.
#pragma once

#include <sys/types.h>

#include <deque>
#include <string>
#include <string_view>

namespace quendrel {

class SessionLog {
 public:
  // Opens `path` (the bytes as given) for appending. Whether that worked, and why not, is
  // asked of IsOpen() and Error(): a log that cannot be opened must stop the program
  // before the window shows, not lose the night's encounters in silence. A pipe with no
  // reader is refused at once rather than waited for.
  explicit SessionLog(std::string path);
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  // Not opened because another window has it open (each holds a lock on its log).
  bool InUse() const { return inUse_; }
  const std::string& Path() const { return path_; }
  // Why the log could not be opened, or why the last write failed.
  const std::string& Error() const { return error_; }

  // Appends one record, a whole line, straight to the file, so a crash loses nothing
  // written before it. Never waits on the log: a pipe whose reader does not read is told,
  // not waited for. Gives nothing when all is well, otherwise what to tell the game
  // master about this record, in a sentence that names the log and starts with `what`
  // the record is.
  std::string Append(const std::string& record, std::string_view what = "This encounter");
  // Whether the last record appended is in the log whole, or on its way there whole
  // (behind a pipe's reader, or waiting for room on a full disk), even where Append had
  // something to tell.
  bool Took() const { return took_; }

  // A file on a full disk or past its quota takes nothing: what is appended then waits,
  // in order, and is written whole before anything else once the file takes it again;
  // that it waits is said once. Retry writes what waits, as the next Append does; it
  // gives what to tell (all written now, or that it never can be), or nothing.
  std::string Retry();
  bool Waiting() const { return !pending_.empty(); }

  // Writes what a full pipe left of the last record, waiting for its reader at most
  // `waitMs` in all; gives what to tell when that did not work. For the end of a session,
  // when no window waits any longer.
  std::string Finish(int waitMs = 2000);

 private:
  // Bytes that may wait for a full disk: hours of an evening, and a bound on memory.
  static constexpr std::size_t kPendingBytes = 16 << 20;

  std::string Failure(const std::string& why) const;
  std::string SendHeld();
  std::string Nameless();
  std::string Queue(const std::string& record, const std::string& told);
  // Writes one record whole, or takes back what of it reached a file; gives why not, and
  // whether the cause passes (a full disk) with nothing of the record left behind.
  std::string Write(const std::string& record, bool& passes);
  std::string PartWritten(const std::string& text, std::size_t done, int failure, bool contiguous,
                          off_t begin, off_t end, bool full, bool& passes);

  std::string path_;
  int fd_ = -1;
  bool regular_ = false;  // a regular file, whose failed writes can be taken back
  std::string error_;
  // The rest of a record that a full pipe took only part of; it goes out before anything
  // else, so the reader never sees a broken line or lines out of order.
  std::string held_;
  bool midLine_ = false;  // a failed write left part of a line behind for good
  bool toldNameless_ = false;
  bool took_ = false;
  bool inUse_ = false;
  std::deque<std::string> pending_;  // records that wait for room, the oldest first
  std::size_t pendingBytes_ = 0;
  bool toldWaiting_ = false;
  std::string what_ = "This encounter";  // what the record being appended is
};

}  // namespace quendrel
