// The window's session log: every encounter rolled, appended to a file as one JSON line
// in the roller's schema, so a game master can look back at one the next click cleared.
#pragma once

#include <string>

namespace quendrel {

class SessionLog {
 public:
  // Opens `path` for appending. Whether that worked, and why not, is asked of IsOpen()
  // and Error(): a log that cannot be opened must stop the program before the window
  // shows, not lose the night's encounters in silence.
  explicit SessionLog(std::string path);
  ~SessionLog();
  SessionLog(const SessionLog&) = delete;
  SessionLog& operator=(const SessionLog&) = delete;

  bool IsOpen() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // Why the last open or write failed, as the system words it.
  const std::string& Error() const { return error_; }

  // Appends the text straight to the file, unbuffered, so a crash loses nothing written
  // before it. False (and Error() says why) when the text did not all reach the file.
  bool Append(const std::string& text);

 private:
  std::string path_;
  int fd_ = -1;
  std::string error_;
  bool midLine_ = false;  // a failed write left part of a line behind
};

}  // namespace quendrel
