// The roller's two outputs, stdout and stderr, each behind a buffer of its own: a run of
// any length writes in large pieces and holds no more than one piece in memory.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace quendrel {

class Output {
 public:
  // Writes to a file descriptor; to a terminal after every encounter, so that a person
  // sees the encounters (and their traces) as they come.
  explicit Output(int fd);
  // Writes to a stream (the tests' string streams).
  explicit Output(std::ostream& stream);
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;

  // Append here, then call Done() at the end of each encounter or message.
  std::string& Text() { return buffer_; }
  // Text for `follower` (the trace on stderr) that belongs to the encounter being
  // appended: it is handed on only once that encounter is written, so that no trace
  // tells of an encounter that never reached the output.
  void Lead(Output& follower) { follower_ = &follower; }
  std::string& FollowerText() { return followerBuffer_; }

  // Ends an encounter: it is written whole or not at all.
  void Done() {
    marks_.emplace_back(buffer_.size(), followerBuffer_.size());
    if (buffer_.size() >= threshold_) Flush();
  }
  // Writes what is buffered. After a failure it drops the text and keeps the failure; a
  // regular file is cut back to the end of the last encounter written whole. Once a stop
  // signal has come it waits for no reader: it writes the whole encounters the output
  // takes at once and drops the rest.
  void Flush();

  bool Failed() const { return failed_; }
  // The write failed because the reader had gone (a closed pipe).
  bool BrokenPipe() const { return brokenPipe_; }
  // What went wrong, such as "No space left on device", and what became of the
  // encounter it cut short, if it cut one.
  const std::string& Problem() const { return problem_; }

 private:
  static constexpr std::size_t kPiece = std::size_t{64} * 1024;

  // Writes all of the buffer, or as much as the output takes; gives the bytes written.
  std::size_t Write();
  // Whether the output takes more now, without waiting for its reader.
  bool TakesMoreNow() const;
  // After a write that failed `written` bytes into the buffer: gives the bytes up to the
  // end of the last whole encounter, and takes back a fragment after it where it can.
  std::size_t TakeBack(std::size_t written);

  int fd_ = -1;
  bool regularFile_ = false;
  bool pipe_ = false;
  std::ostream* stream_ = nullptr;
  std::string buffer_;
  std::string followerBuffer_;
  Output* follower_ = nullptr;
  // Where each encounter in the buffer ends, in the buffer and in the follower's text.
  std::vector<std::pair<std::size_t, std::size_t>> marks_;
  std::size_t threshold_ = kPiece;
  bool failed_ = false;
  bool brokenPipe_ = false;
  std::string problem_;
};

}  // namespace quendrel
