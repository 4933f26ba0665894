// One sweep over every kind. A row per kind names the dice that decide its paths and
// how its lines lie; the sweep walks every combination of those faces, lets the other
// dice fall from seeds, and holds each path to what every kind keeps (its layout, its
// heading, no line ending in a space unless the kind says so, complete paragraphs, the
// paragraph left in EncounterText) and then to the row's own checks. The rows stand
// beside each family's other tests; the sweep itself is in sweep_test.cpp.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support.h"

namespace quendrel::testing::sweep {

// What the desk holds before the call: the click's d100, which every heading shows,
// and an earlier click's paragraph, which no path may show again.
inline constexpr std::int32_t kClick = 42;
inline const std::string kStale = "STALE paragraph of an earlier click.";

// Something a sweep walks: a die it forces to each face in turn, or another part of the
// path (a street, a table). The row's checks ask for its value by name.
struct Axis {
  std::string name;
  std::vector<int> values;
};

// The whole numbers from..to, the faces of a die or a part of one.
std::vector<int> Each(int from, int to);

// Where a path stands: the value of each axis, and the seed the other dice fall from.
struct Path {
  std::vector<std::pair<std::string, int>> at;
  std::uint64_t seed = 0;

  int operator[](std::string_view axis) const;
};

// A path once run: what the call wrote and drew, and the registers it left.
struct Swept : Path {
  Selections selections;
  std::vector<std::string> lines;  // an encounter kind's lines; a townsperson kind writes none
  std::string text;                // the last line, or a townsperson kind's description
  RollState state;
  std::vector<int> sides;  // each die drawn, in draw order
  std::vector<int> faces;  // and its face
};

// How a kind's lines lie, a letter a line:
//   H  the heading: the click's d100, a space and one of the row's headings
//   E  an empty line
//   P  a paragraph that is a complete description
//   T  a text that does not end in a space; the row checks what it says
//   S  a text the row checks whole, a trailing space included
// A kind whose number of lines varies has a shape for each.
struct Row {
  std::string name;                                 // the kind, as the test's name shows it
  void (*write)(Desk&) = nullptr;                   // an encounter kind,
  void (*describe)(Desk&, std::string&) = nullptr;  // or a townsperson kind
  std::vector<std::string> headings = {};
  std::vector<std::string> shapes = {};
  std::vector<Axis> axes = {};
  int seeds = 1;  // paths for each combination of the axes' values
  // The faces forced, in draw order (kFree lets a die fall); by default the axes' values.
  std::function<std::vector<int>(const Path&)> forced = nullptr;
  PrefixDice::Misfit misfit = PrefixDice::Misfit::Error;
  bool hundreds = false;  // forces the d100s drawn, wherever they fall, not the first draws
  std::function<Selections(const Path&)> selections = nullptr;  // by default the first items
  bool keepsRoll = false;            // EncounterRoll still holds the click's d100 after it
  bool leavesEncounterText = false;  // a townsperson kind that leaves its text there too
  std::function<void(const Swept&)> also = nullptr;                   // the kind's own checks
  std::function<void(const std::vector<Swept>&)> together = nullptr;  // over a combination's seeds
};

// Every Setting in turn, by the seed, on a main street by day.
inline Selections EverySetting(const Path& path) { return {static_cast<int>(path.seed % 4), 0, 0}; }

inline void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }
inline std::string RowName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

}  // namespace quendrel::testing::sweep

namespace quendrel::testing {

// Instantiated by each family's test file with its rows:
//   INSTANTIATE_TEST_SUITE_P(Fighters, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);
class KindSweep : public ::testing::TestWithParam<sweep::Row> {};

}  // namespace quendrel::testing
