// The sweep over every kind (tests/sweep.h): the walk over each row's paths and what
// every path of every kind must show; the rows of the kinds no family file holds; and
// the check that no kind goes without a row.
#include "tests/sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "encounters/generators.h"
#include "encounters/registry.h"

namespace quendrel::testing {
namespace sweep {

std::vector<int> Each(int from, int to) {
  std::vector<int> values;
  for (int value = from; value <= to; ++value) values.push_back(value);
  return values;
}

int Path::operator[](std::string_view axis) const {
  for (const auto& [name, value] : at) {
    if (name == axis) return value;
  }
  ADD_FAILURE() << "the row has no axis " << axis;
  return 0;
}

namespace {

// A townsperson kind is told into a target that still holds the caller's text.
const std::string kLeftover = "7 Townsperson: LEFTOVER 12 ";

// Forces the first d100s drawn (for the aristocrat: origin, rank, situation) and lets
// every other die fall from a seed: the situation's d100 comes after a retinue whose
// length the rank decides.
class HundredsForced final : public DiceSource {
 public:
  HundredsForced(std::vector<int> hundreds, std::uint64_t seed)
      : hundreds_(std::move(hundreds)), rest_(seed) {}
  int Draw(int n, std::string_view what) override {
    if (n == 100 && next_ < hundreds_.size()) return hundreds_[next_++] - 1;
    return rest_.Draw(n, what);
  }

 private:
  std::vector<int> hundreds_;
  std::size_t next_ = 0;
  SeededDice rest_;
};

Swept Run(const Row& row, const Path& path) {
  Swept swept;
  static_cast<Path&>(swept) = path;
  swept.selections = row.selections ? row.selections(path) : Selections{};
  std::vector<int> forced;
  if (row.forced) {
    forced = row.forced(path);
  } else {
    for (const auto& at : path.at) forced.push_back(at.second);
  }
  std::unique_ptr<DiceSource> source;
  if (row.hundreds) {
    source = std::make_unique<HundredsForced>(std::move(forced), path.seed);
  } else {
    source = std::make_unique<PrefixDice>(std::move(forced), path.seed, row.misfit);
  }
  RecordingDice dice(*source);
  Desk desk(dice);
  desk.selections = swept.selections;
  desk.EncounterRoll = kClick;
  desk.EncounterText = kStale;
  if (row.write != nullptr) {
    row.write(desk);
    if (!desk.lines.empty()) swept.text = desk.lines.back();
  } else {
    swept.text = kLeftover;
    row.describe(desk, swept.text);
  }
  swept.lines.assign(desk.lines.begin(), desk.lines.end());
  swept.state = RollState::Of(desk);
  for (const DrawRecord& draw : dice.Draws()) {
    swept.sides.push_back(draw.sides);
    swept.faces.push_back(draw.face);
  }
  return swept;
}

// "situation 3, seed 17: 42 Animal | | ...": the path and what it gave.
std::string Trace(const Swept& swept) {
  std::string trace;
  for (const auto& [name, value] : swept.at) {
    trace.append(name).append(" ").append(std::to_string(value)).append(", ");
  }
  trace.append("seed ").append(std::to_string(swept.seed)).append(":");
  for (const std::string& line : swept.lines) trace.append(" ").append(line).append(" |");
  if (swept.lines.empty()) trace.append(" ").append(swept.text);
  return trace;
}

bool Printable(const std::string& line) {
  return std::all_of(line.begin(), line.end(),
                     [](unsigned char c) { return c >= 0x20 && c < 0x7f; });
}

// What a townsperson kind keeps for its callers: the target's old text is gone and one
// complete description that opens a sentence stands in it; no line is written, and
// EncounterRoll and, but for the one kind that shares it, EncounterText are untouched.
void ExpectADescription(const Row& row, const Swept& swept) {
  EXPECT_EQ(swept.text.find("LEFTOVER"), std::string::npos) << "the old target is discarded";
  ExpectCompleteDescription(swept.text);
  ASSERT_FALSE(swept.text.empty());
  const auto first = static_cast<unsigned char>(swept.text.front());
  EXPECT_TRUE(std::isupper(first) || std::isdigit(first)) << "a description opens a sentence";
  EXPECT_TRUE(Printable(swept.text));
  EXPECT_TRUE(swept.lines.empty()) << "a townsperson kind writes no line";
  EXPECT_EQ(swept.state.EncounterRoll, kClick);
  EXPECT_EQ(swept.state.EncounterText, row.leavesEncounterText ? swept.text : kStale);
}

// What an encounter kind keeps: its lines as one of its shapes lays them out, and its
// paragraph, written afresh, in EncounterText.
void ExpectAnEncounter(const Row& row, const Swept& swept) {
  const std::vector<std::string>& lines = swept.lines;
  const auto shape = std::find_if(row.shapes.begin(), row.shapes.end(),
                                  [&](const std::string& s) { return s.size() == lines.size(); });
  ASSERT_NE(shape, row.shapes.end()) << lines.size() << " lines fit none of the kind's shapes";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_TRUE(Printable(line)) << line;
    EXPECT_EQ(line.find("STALE"), std::string::npos) << "the description starts afresh";
    switch ((*shape)[i]) {
      case 'H': {
        const bool known = std::any_of(row.headings.begin(), row.headings.end(), [&](auto& h) {
          return line == std::to_string(kClick) + " " + h;
        });
        EXPECT_TRUE(known) << "the heading, under the click's d100: " << line;
        break;
      }
      case 'E': EXPECT_EQ(line, ""); break;
      case 'P': ExpectCompleteDescription(line); break;
      case 'T':
        EXPECT_FALSE(line.empty());
        EXPECT_FALSE(!line.empty() && line.back() == ' ') << "no trailing space: " << line;
        break;
      case 'S': break;
      default: ADD_FAILURE() << "no such line in a shape: " << (*shape)[i];
    }
  }
  EXPECT_EQ(swept.state.EncounterText, swept.text) << "the paragraph is EncounterText";
  if (row.keepsRoll) {
    EXPECT_EQ(swept.state.EncounterRoll, kClick) << "the heading's roll stays as it was";
  }
}

}  // namespace
}  // namespace sweep

namespace {

using sweep::Row;
using sweep::Swept;

// Every combination of the axes' values, the last axis turning fastest, each with the
// row's number of seeds; the first path that fails ends the sweep, to keep the report
// short.
TEST_P(KindSweep, EveryPath) {
  const Row& row = GetParam();
  ASSERT_NE(row.write == nullptr, row.describe == nullptr) << "a row sweeps one kind";
  std::vector<std::size_t> index(row.axes.size(), 0);
  std::uint64_t seed = 0;
  for (bool more = true; more;) {
    sweep::Path path;
    for (std::size_t a = 0; a < row.axes.size(); ++a) {
      path.at.emplace_back(row.axes[a].name, row.axes[a].values[index[a]]);
    }
    std::vector<Swept> seeds;
    for (int n = 0; n < row.seeds; ++n) {
      path.seed = ++seed;
      Swept swept = sweep::Run(row, path);
      SCOPED_TRACE(sweep::Trace(swept));
      if (row.write != nullptr) {
        sweep::ExpectAnEncounter(row, swept);
      } else {
        sweep::ExpectADescription(row, swept);
      }
      if (row.also) row.also(swept);
      if (HasFailure()) return;
      if (row.together) seeds.push_back(std::move(swept));
    }
    if (row.together) {
      SCOPED_TRACE(sweep::Trace(seeds.front()));
      row.together(seeds);
      if (HasFailure()) return;
    }
    more = false;
    for (std::size_t a = index.size(); a-- > 0;) {
      if (++index[a] < row.axes[a].values.size()) {
        more = true;
        break;
      }
      index[a] = 0;
    }
  }
}

// The kinds with no family file of their own: the townsperson table, which hands its
// description to one of the ten townsperson kinds, and the four fixed paragraphs.
std::vector<Row> Rows() {
  return {
      {.name = "Townsperson",
       .write = Townsperson,
       .headings = {"Townsperson: Non-descript", "Townsperson: Madman", "Townsperson: Drunk",
                    "Townsperson: Peasant", "Townsperson: Hag", "Townsperson: Rumormonger",
                    "Townsperson: Sailor", "Townsperson: Prophet", "Townsperson: Holyman",
                    "Townsperson: Merchant"},
       .shapes = {"HEP"},
       .axes = {{"kind", sweep::Each(1, 20)}},
       .seeds = 20,
       .selections = sweep::EverySetting,
       .keepsRoll = true},
      {.name = "Major",
       .write = Major,
       .headings = {"Major Personage"},
       .shapes = {"HEP"},
       .keepsRoll = true},
      {.name = "Local",
       .write = Local,
       .headings = {"Local Character"},
       .shapes = {"HEP"},
       .keepsRoll = true},
      {.name = "No_encounter",
       .write = No_encounter,
       .headings = {"No Encounter"},
       .shapes = {"HEP"},
       .keepsRoll = true},
      {.name = "Special",
       .write = Special,
       .headings = {"Special"},
       .shapes = {"HEP"},
       .keepsRoll = true},
  };
}

INSTANTIATE_TEST_SUITE_P(Others, KindSweep, ::testing::ValuesIn(Rows()), sweep::RowName);

// Each of the 28 kinds of the registry has a row, and so has each townsperson kind, in
// whichever file instantiates it: a kind added without one fails here by its name.
TEST(KindSweepRows, EveryKindHasARow) {
  std::multiset<std::string> rows;
  const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
  for (int s = 0; s < unit.total_test_suite_count(); ++s) {
    const ::testing::TestSuite& suite = *unit.GetTestSuite(s);
    const std::string suiteName = suite.name();
    if (!strings::EndsWith(suiteName, "/KindSweep")) continue;
    for (int t = 0; t < suite.total_test_count(); ++t) {
      const std::string test = suite.GetTestInfo(t)->name();
      rows.insert(test.substr(test.find('/') + 1));
    }
  }
  std::multiset<std::string> kinds = {"nondescript", "madman", "Drunk",       "peasant",
                                      "sailor",      "hag",    "rumormonger", "merchant",
                                      "prophet",     "holyman"};
  for (const KindEntry& entry : Kinds()) kinds.emplace(entry.name);
  EXPECT_EQ(rows, kinds);
}

}  // namespace
}  // namespace quendrel::testing
