// The one source of chance. Every die of every generator goes through Draw(n).
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel {

class DiceSource {
 public:
  virtual ~DiceSource() = default;
  // Gives a uniform integer 0..n-1 for n >= 1. `what` names the table or count the
  // die is read for; only a recorder keeps it, so a trace can explain an encounter.
  virtual int Draw(int n, std::string_view what) = 0;
};

// The everyday source: a 64-bit Mersenne twister with our own reduction to 0..n-1,
// because std::uniform_int_distribution differs between standard libraries and the
// same seed must give the same encounters everywhere.
class SeededDice final : public DiceSource {
 public:
  explicit SeededDice(std::uint64_t seed) : engine_(std::mt19937_64::result_type{seed}) {}
  int Draw(int n, std::string_view what) override;

 private:
  std::mt19937_64 engine_;
};

// What a scripted source says when its script does not fit the dice drawn, and what did
// not fit, for a front end that words it itself: the draw (from 1), its die and the face
// the script gave (none where it ran out).
class DiceScriptError : public std::runtime_error {
 public:
  enum class Fault { kRanOut, kNotOnDie };
  DiceScriptError(Fault fault, std::size_t draw, int sides, int face, const std::string& message)
      : std::runtime_error(message), fault_(fault), draw_(draw), sides_(sides), face_(face) {}
  // A script of a test's own, which says only its message (draw 0: not known).
  explicit DiceScriptError(const std::string& message)
      : DiceScriptError(Fault::kNotOnDie, 0, 0, 0, message) {}
  Fault fault() const { return fault_; }
  std::size_t draw() const { return draw_; }
  int sides() const { return sides_; }
  int face() const { return face_; }

 private:
  Fault fault_;
  std::size_t draw_;
  int sides_;
  int face_;
};

// Answers each draw with the next face of a script (faces are 1..n, as on the die).
// Drives exact tests and the roller's --dice.
class ScriptedDice final : public DiceSource {
 public:
  explicit ScriptedDice(std::vector<int> faces) : faces_(std::move(faces)) {}
  int Draw(int n, std::string_view what) override;

  std::size_t Used() const { return next_; }
  std::size_t Left() const { return faces_.size() - next_; }
  // Goes back to a place Used() gave earlier, so that the faces drawn since are drawn
  // again: a roll that failed part way is put back without a copy of the script.
  void Rewind(std::size_t used) {
    if (used > next_) throw std::out_of_range("a dice script rewinds only to places it passed");
    next_ = used;
  }

 private:
  std::vector<int> faces_;
  std::size_t next_ = 0;
};

// One die as it fell: its size, its face (1..sides) and what it was read for.
struct DrawRecord {
  int sides;
  int face;
  std::string_view what;
};

// Passes every draw on to another source and keeps a record of it.
class RecordingDice final : public DiceSource {
 public:
  explicit RecordingDice(DiceSource& inner) : inner_(inner) {}
  int Draw(int n, std::string_view what) override;

  const std::vector<DrawRecord>& Draws() const { return draws_; }
  void Clear() { draws_.clear(); }

 private:
  DiceSource& inner_;
  std::vector<DrawRecord> draws_;
};

}  // namespace quendrel
