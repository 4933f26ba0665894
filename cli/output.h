// The roller's two outputs, stdout and stderr, each behind a buffer of its own: a run of
// any length writes in large pieces and holds no more than one piece in memory.
#pragma once

#include <iosfwd>
#include <string>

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
  void Done() {
    if (buffer_.size() >= threshold_) Flush();
  }
  // Writes what is buffered. After a failure it drops the text and keeps the failure.
  void Flush();

  bool Failed() const { return failed_; }
  // The write failed because the reader had gone (a closed pipe).
  bool BrokenPipe() const { return brokenPipe_; }
  // What went wrong, such as "No space left on device".
  const std::string& Problem() const { return problem_; }

 private:
  static constexpr std::size_t kPiece = 64 * 1024;

  int fd_ = -1;
  std::ostream* stream_ = nullptr;
  std::string buffer_;
  std::size_t threshold_ = kPiece;
  bool failed_ = false;
  bool brokenPipe_ = false;
  std::string problem_;
};

}  // namespace quendrel
