// What the encounter tests share: desks driven by scripted dice, dice that force the
// deciding faces and roll the rest, and the checks every description must pass.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <span>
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
  return {desk.lines.begin(), desk.lines.end()};
}

// Runs one townsperson kind on scripted faces with the given selections, starting from a
// target that still holds the caller's text, and insists the whole script was used.
inline std::string Describe(void (*describe)(Desk&, std::string&), std::vector<int> faces,
                            const Selections& selections) {
  ScriptedDesk scripted(std::move(faces), selections);
  std::string target = "whatever the caller held";
  describe(scripted.desk, target);
  EXPECT_TRUE(scripted.Done()) << "faces left over in the script";
  return target;
}

// The same with the given Setting in a main street by day.
inline std::string Describe(void (*describe)(Desk&, std::string&), std::vector<int> faces,
                            int setting = 1) {
  return Describe(describe, std::move(faces), Selections{setting, 0, 0});
}

// What a generator wrote, and the roll state it left (RollState::Of the desk after the
// call).
struct Written {
  std::vector<std::string> lines;
  RollState state;
};

// What a generator's desk holds before the call: an earlier click's leftovers, so every
// case also shows that the description starts afresh and which registers it sets.
struct Before {
  std::int32_t EncounterRoll = 42;
  std::string EncounterText = "STALE paragraph of an earlier encounter.  ";
  std::int32_t registers = 0;  // Roll1 ... Roll6 all hold this
  bool PluralFlag = false;
  Selections selections = {};
};

// Runs one generator on exactly `faces`: every face must be drawn, and no more, or the
// test fails. The heading roll is the generator's own to keep or change.
inline Written RunGenerator(void (*generator)(Desk&), std::vector<int> faces,
                            const Before& before = {}) {
  ScriptedDesk scripted(std::move(faces), before.selections);
  Desk& desk = scripted.desk;
  desk.EncounterRoll = before.EncounterRoll;
  desk.EncounterText = before.EncounterText;
  desk.Roll1 = desk.Roll2 = desk.Roll3 = desk.Roll4 = desk.Roll5 = desk.Roll6 = before.registers;
  desk.PluralFlag = before.PluralFlag;
  generator(desk);
  EXPECT_TRUE(scripted.Done()) << "faces left over in the script";
  return {{desk.lines.begin(), desk.lines.end()}, RollState::Of(desk)};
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
inline void ExpectThreeLines(std::span<const std::string> lines, const std::string& heading) {
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], heading);
  EXPECT_EQ(lines[1], "");
  ExpectCompleteDescription(lines[2]);
}

// Checks on text that the case tables share. In a namespace of their own, so that a test
// file with helpers of the same names stays unambiguous.
namespace strings {

inline bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}
inline bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}
inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Sentences set off inside the text by two spaces.
inline int Joins(const std::string& text) {
  int joins = 0;
  for (std::size_t at = text.find("  "); at != std::string::npos; at = text.find("  ", at + 2))
    ++joins;
  return joins;
}

// "faces 1 3 6": names a scripted path.
inline std::string Faces(const std::vector<int>& faces) {
  std::string text = "faces";
  for (int face : faces) text.append(" ").append(std::to_string(face));
  return text;
}

}  // namespace strings

// One scripted path and what the description it gives must show.
struct TextCase {
  std::string name;                     // names the case in a failure; empty: its faces do
  std::vector<int> faces;               // every face the path draws, in order
  std::string start = {};               // how the text begins
  std::vector<std::string> has = {};    // what shows the rows and the form reached
  std::vector<std::string> lacks = {};  // what a neighbouring row or the other form would say
  std::string end = {};                 // how the text ends; empty leaves it unchecked
  int joins = -1;                       // two-space joins; -1 leaves them unchecked
  Selections selections = {};           // those of the desk the path runs on
};

// A complete description that shows what the case asks of it.
inline void ExpectTextCase(const std::string& text, const TextCase& c) {
  SCOPED_TRACE(text);
  ExpectCompleteDescription(text);
  EXPECT_TRUE(strings::StartsWith(text, c.start)) << "begins with \"" << c.start << '"';
  for (const std::string& part : c.has)
    EXPECT_TRUE(strings::Contains(text, part)) << "holds \"" << part << '"';
  for (const std::string& part : c.lacks)
    EXPECT_FALSE(strings::Contains(text, part)) << "lacks \"" << part << '"';
  EXPECT_TRUE(strings::EndsWith(text, c.end)) << "ends with \"" << c.end << '"';
  if (c.joins >= 0) {
    EXPECT_EQ(strings::Joins(text), c.joins) << "two-space joins";
  }
}

// Runs a townsperson kind on each case, from a target that still holds the caller's
// text, and checks the description it leaves there.
inline void ExpectDescriptions(void (*describe)(Desk&, std::string&),
                               const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name.empty() ? strings::Faces(c.faces) : c.name);
    ExpectTextCase(Describe(describe, c.faces, c.selections), c);
  }
}

// Runs an encounter kind on each case, on a desk that holds an earlier click's leftovers
// (Before's), and checks the three lines it writes: the heading roll, kept, and
// `heading`, an empty line, and the description, left in EncounterText too.
inline void ExpectEncounters(void (*write)(Desk&), const std::string& heading,
                             const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name.empty() ? strings::Faces(c.faces) : c.name);
    const Before before{.selections = c.selections};
    const Written w = RunGenerator(write, c.faces, before);
    EXPECT_EQ(w.state.EncounterRoll, before.EncounterRoll) << "the heading roll stays as it was";
    ExpectThreeLines(w.lines, std::to_string(before.EncounterRoll) + heading);
    if (w.lines.size() != 3) continue;
    EXPECT_EQ(w.lines[2], w.state.EncounterText) << "the paragraph is EncounterText";
    EXPECT_FALSE(strings::Contains(w.lines[2], "STALE")) << "the description starts afresh";
    ExpectTextCase(w.lines[2], c);
  }
}

}  // namespace quendrel::testing
