// Dice scripts: the faces --dice gives on the command line and --dice-file reads from a
// file or standard input (so that a replay of a long session is not bound by the
// system's limit on the length of an argument), read by one parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel {

// The most faces a script may hold. An encounter takes about four draws, an evening a few
// hundred encounters: ten million faces are two million encounters, and 40 MB to hold. A
// script beyond that is a mistake (a device, a runaway pipe), and is refused before it
// fills the memory; a run that long rolls from a seed.
inline constexpr std::size_t kMaxScriptFaces = 10'000'000;

// How the faces of a script are set apart.
enum class FaceSeparators {
  kCommas,      // --dice: one comma between two faces, nothing else
  kWhitespace,  // --dice-file: commas, spaces, tabs or line ends, any number of them
};

// What is wrong with a script: the first token that is no face (not a whole number that
// fits an int), a script that holds more than kMaxScriptFaces faces, or none.
struct ScriptProblem {
  enum class What { kNotAFace, kTooManyFaces, kNoFaces } what;
  std::string token;     // the token as it may be shown (see ShownToken)
  std::size_t line = 0;  // where it begins, from 1: the line and the byte in it
  std::size_t column = 0;
};

// Reads a script piece by piece as it comes, holding nothing but its faces, and stops at
// the first problem: a device that never ends, or a token megabytes long, costs nothing.
class DiceScriptReader {
 public:
  explicit DiceScriptReader(FaceSeparators separators) : separators_(separators) {}

  // Takes the next piece of the text; false once a problem is found: the rest is not read.
  bool Read(std::string_view piece);
  // The text ended. Then either the problem or the faces.
  void Finish();
  const std::optional<ScriptProblem>& Problem() const { return problem_; }
  std::vector<int> TakeFaces() { return std::move(faces_); }

 private:
  bool Separates(char c) const;
  void Take(char c);
  void EndToken();

  FaceSeparators separators_;
  std::vector<int> faces_;
  std::optional<ScriptProblem> problem_;
  std::size_t line_ = 1, column_ = 1;  // of the next byte

  // The token being read: its start, its first bytes, and its value so far.
  bool inToken_ = false;
  std::size_t tokenLine_ = 0, tokenColumn_ = 0;
  std::string kept_;
  bool negative_ = false;
  bool digits_ = false;      // a digit was seen
  bool notANumber_ = false;  // a byte that is neither the sign nor a digit, or too many digits
  std::int64_t magnitude_ = 0;
};

// A token as a message may show it: its first bytes only, "..." where it was cut, and every
// byte outside printable ASCII written as \xHH (a backslash as \\), so that nothing it
// holds reaches a terminal as a control sequence.
std::string ShownToken(std::string_view token);

struct DiceFile {
  std::vector<int> faces;
  std::string problem;  // empty, or what is wrong, naming the file and the place
};

// Reads the faces of `name` ("-" for standard input): numbers separated by commas,
// spaces or newlines.
DiceFile ReadDiceFile(const std::string& name);

}  // namespace quendrel
