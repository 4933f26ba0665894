// What the encounter tests share: desks driven by scripted dice, dice that force the
// deciding faces and roll the rest, and the checks every description must pass.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "encounters/registry.h"
#include "engine/desk.h"
#include "engine/roll_cycle.h"

namespace quendrel::testing {

// A desk whose dice answer from a script; `Done()` says the whole script was used.
struct ScriptedDesk {
  explicit ScriptedDesk(std::vector<int> faces, Selections selections = {})
      : dice(std::move(faces)), desk(dice) {
    desk.selections = selections;
  }
  bool Done() const { return dice.Left() == 0; }

  ScriptedDice dice;
  Desk desk;
};

// One click with the given selections and faces (the first face is the click's d100).
// Fails the test when faces are left over.
inline std::vector<std::string> Click(const Selections& selections, std::vector<int> faces) {
  ScriptedDice dice(std::move(faces));
  Desk desk(dice);
  RollCycle(desk, selections, Kinds());
  EXPECT_EQ(dice.Left(), 0u) << "faces left over in the script";
  return desk.lines;
}

// Runs one townsperson kind on scripted faces with the given Setting, starting from a
// target that still holds the caller's text, and insists the whole script was used.
inline std::string Describe(void (*describe)(Desk&, std::string&), std::vector<int> faces,
                            int setting = 1) {
  ScriptedDesk scripted(std::move(faces), Selections{setting, 0, 0});
  std::string target = "whatever the caller held";
  describe(scripted.desk, target);
  EXPECT_TRUE(scripted.Done()) << "faces left over in the script";
  return target;
}

// In a PrefixDice prefix: this draw is not forced.
inline constexpr int kFree = 0;

// Answers the first draws from a script and every later draw from a seed: a sweep
// forces the deciding dice and lets the rest fall as they may.
class PrefixDice final : public DiceSource {
 public:
  // How a forced face above its die is read: as a fault of the test, or, for a sweep
  // that walks the faces of a d20 where a smaller die may stand, wrapped onto that die
  // (face 7 on a d6 is a 1), so every face of the smaller die is still reached.
  enum class Misfit { Error, Wrap };

  PrefixDice(std::vector<int> prefix, std::uint64_t seed, Misfit misfit = Misfit::Error)
      : prefix_(std::move(prefix)), rest_(seed), misfit_(misfit) {}
  // A forced face that does not fit its die is a fault of the test, not a face to
  // replace quietly: it would test another path than the one meant. kFree says so
  // openly where a sweep lets one die fall as it may.
  int Draw(int n, std::string_view what) override {
    if (next_ < prefix_.size()) {
      const int face = prefix_[next_++];
      if (face == kFree) return rest_.Draw(n, what);
      if (misfit_ == Misfit::Wrap && face > n) return (face - 1) % n;
      if (face < 1 || face > n) {
        throw DiceScriptError("forced draw " + std::to_string(next_) + " is a d" +
                              std::to_string(n) + ", but the prefix gives " + std::to_string(face));
      }
      return face - 1;
    }
    return rest_.Draw(n, what);
  }

 private:
  std::vector<int> prefix_;
  std::size_t next_ = 0;
  SeededDice rest_;
  Misfit misfit_;
};

// What every description paragraph must be: a complete text that ends with a full
// stop, with no leftover spacing where a fragment went missing.
inline void ExpectCompleteDescription(const std::string& text) {
  SCOPED_TRACE(text);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '.') << "ends with a full stop";
  EXPECT_FALSE(std::isspace(static_cast<unsigned char>(text.front()))) << "no leading space";
  EXPECT_EQ(text.find("   "), std::string::npos) << "no run of three spaces";
  EXPECT_EQ(text.find(" ."), std::string::npos) << "no space before a full stop";
  EXPECT_EQ(text.find(" ,"), std::string::npos) << "no space before a comma";
  EXPECT_EQ(text.find(".."), std::string::npos) << "no doubled full stop";
  for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at + 2)) {
    ASSERT_GT(at, 0u);
    const char before = text[at - 1];
    EXPECT_TRUE(before == '.' || before == '!' || before == '?' || before == '"' || before == ')')
        << "two spaces only after a sentence, at " << at;
  }
}

// The usual layout: heading line, empty line, one description paragraph.
inline void ExpectThreeLines(const std::vector<std::string>& lines, const std::string& heading) {
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], heading);
  EXPECT_EQ(lines[1], "");
  ExpectCompleteDescription(lines[2]);
}

}  // namespace quendrel::testing
