#include "cli/dice_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

namespace quendrel {
namespace {

// The bytes of a bad token a message shows: more than any face needs, few enough to read.
constexpr std::size_t kShownBytes = 16;

// The largest magnitude an int holds, that of its lowest value; more is no face.
constexpr std::int64_t kMostMagnitude = -static_cast<std::int64_t>(std::numeric_limits<int>::min());

}  // namespace

std::string ShownToken(std::string_view token) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  for (const char c : token.substr(0, kShownBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    }
  }
  if (token.size() > kShownBytes) shown += "...";
  return shown;
}

bool DiceScriptReader::Separates(char c) const {
  if (separators_ == FaceSeparators::kCommas) return c == ',';
  return c == ',' || c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool DiceScriptReader::Read(std::string_view piece) {
  for (const char c : piece) {
    if (problem_) return false;
    if (!Separates(c)) {
      Take(c);
    } else if (inToken_ || separators_ == FaceSeparators::kCommas) {
      EndToken();
    }
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
  }
  return !problem_;
}

void DiceScriptReader::Finish() {
  if (problem_) return;
  // A comma list ends on a face: "45," ends on an empty one.
  if (inToken_ || separators_ == FaceSeparators::kCommas) EndToken();
  if (!problem_ && faces_.empty()) problem_ = ScriptProblem{ScriptProblem::What::kNoFaces, {}};
}

// A byte of a token, read as std::from_chars reads an int: an optional minus sign, then
// digits, and a value that fits. Only the token's first bytes are kept, for the message.
void DiceScriptReader::Take(char c) {
  const bool first = !inToken_;
  if (first) {
    inToken_ = true;
    tokenLine_ = line_;
    tokenColumn_ = column_;
  }
  if (kept_.size() <= kShownBytes) kept_ += c;
  if (first && c == '-') {
    negative_ = true;
  } else if (c >= '0' && c <= '9') {
    digits_ = true;
    if (!notANumber_) {
      magnitude_ = magnitude_ * 10 + (c - '0');
      notANumber_ = magnitude_ > kMostMagnitude;
    }
  } else {
    notANumber_ = true;
  }
  // Enough of it is kept to say what is wrong: the rest, however long, is not read.
  if (notANumber_ && kept_.size() > kShownBytes) EndToken();
}

void DiceScriptReader::EndToken() {
  if (!inToken_) {  // an empty token, between two commas
    tokenLine_ = line_;
    tokenColumn_ = column_;
  }
  const std::int64_t value = negative_ ? -magnitude_ : magnitude_;
  if (notANumber_ || !digits_ || value > std::numeric_limits<int>::max()) {
    problem_ =
        ScriptProblem{ScriptProblem::What::kNotAFace, ShownToken(kept_), tokenLine_, tokenColumn_};
  } else if (faces_.size() == kMaxScriptFaces) {
    problem_ = ScriptProblem{ScriptProblem::What::kTooManyFaces, {}, tokenLine_, tokenColumn_};
  } else {
    faces_.push_back(static_cast<int>(value));
  }
  inToken_ = false;
  kept_.clear();
  negative_ = digits_ = notANumber_ = false;
  magnitude_ = 0;
}

DiceFile ReadDiceFile(const std::string& name) {
  const bool standardInput = name == "-";
  const std::string shown = standardInput ? std::string("standard input") : name;
  const int fd = standardInput ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {{}, "cannot read " + shown + ": " + std::strerror(errno)};
  DiceScriptReader reader(FaceSeparators::kWhitespace);
  std::string readError;
  char piece[64 * 1024];
  // An editor may start the file with a byte-order mark: it is no face, and is skipped.
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string start;     // the file's first bytes, held while they may be the mark
  bool started = false;  // whether they are known to be the mark or not
  while (true) {
    const ssize_t got = read(fd, piece, sizeof piece);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      readError = "cannot read " + shown + ": " + std::strerror(errno);
      break;
    }
    std::string_view text(piece, static_cast<std::size_t>(got));
    if (!started) {
      const std::size_t wanted = std::min(kByteOrderMark.size() - start.size(), text.size());
      start.append(text.substr(0, wanted));
      text.remove_prefix(wanted);
      if (start.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(start)) continue;
      started = true;
      if (start != kByteOrderMark && !reader.Read(start)) break;
    }
    if (!reader.Read(text)) break;
  }
  // A file shorter than the mark, held back while it might have been one.
  if (readError.empty() && !started) reader.Read(start);
  if (!standardInput) close(fd);
  if (!readError.empty()) return {{}, readError};

  reader.Finish();
  const std::optional<ScriptProblem>& problem = reader.Problem();
  if (!problem) return {reader.TakeFaces(), {}};
  switch (problem->what) {
    case ScriptProblem::What::kNotAFace:
      return {{},
              shown + ", line " + std::to_string(problem->line) + ", column " +
                  std::to_string(problem->column) + ": '" + problem->token + "' is not a die face"};
    case ScriptProblem::What::kTooManyFaces:
      return {{},
              shown + " holds more than " + std::to_string(kMaxScriptFaces) +
                  " die faces, the most a dice script may hold"};
    case ScriptProblem::What::kNoFaces: break;
  }
  return {{}, shown + " holds no die faces"};
}

}  // namespace quendrel
