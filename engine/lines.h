// The output area: one string per line. Clearing it keeps every line's storage for the
// lines written next, so a long session writes its encounters without allocating for
// every line, and without handing storage back and forth as the number of lines
// changes from one encounter to the next.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel {

class Lines {
 public:
  using value_type = std::string;
  using iterator = std::vector<std::string>::const_iterator;
  using const_iterator = std::vector<std::string>::const_iterator;

  // The lines written since the last Clear, in order.
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // As for a vector, only lines written since the last Clear may be read; lines
  // behind them hold earlier text, so a debug build checks.
  const std::string& operator[](std::size_t i) const {
    assert(i < count_);
    return store_[i];
  }
  // Unlike a vector's, these are defined on an empty output area too: they throw, in
  // every build, rather than read a line of an earlier click or past the storage.
  const std::string& front() const {
    if (empty()) NoLine();
    return store_[0];
  }
  const std::string& back() const {
    if (empty()) NoLine();
    return store_[count_ - 1];
  }
  const_iterator begin() const { return store_.begin(); }
  const_iterator end() const { return store_.begin() + static_cast<std::ptrdiff_t>(count_); }
  const std::string* data() const { return store_.data(); }

  operator std::span<const std::string>() const { return {store_.data(), count_}; }  // NOLINT

  // Empties the output area; the lines' storage stays for the next ones.
  void Clear() { count_ = 0; }

  // A new, empty last line to write in place, in the storage of an earlier line where
  // there is one.
  std::string& New() {
    if (count_ == store_.size()) store_.emplace_back();
    std::string& line = store_[count_++];
    line.clear();
    return line;
  }

  friend bool operator==(const Lines& lines, const std::vector<std::string>& other) {
    return std::equal(lines.begin(), lines.end(), other.begin(), other.end());
  }

 private:
  [[noreturn]] static void NoLine() { throw std::out_of_range("the output area holds no line"); }

  std::vector<std::string> store_;  // every line ever written; the first count_ are shown
  std::size_t count_ = 0;
};

// For test failures and traces: the lines, one quoted per line.
inline std::ostream& operator<<(std::ostream& out, const Lines& lines) {
  for (const std::string& line : lines) out << '"' << line << "\"\n";
  return out;
}

}  // namespace quendrel
