// The cost of one click, per location table, beside a floor that does the same work
// with no tables at all: the same draws from the same source and the same bytes
// appended as lines. Later generators are held to the ratio of the two.
//
// Click/<table> times clicks and their floor in alternating batches inside one run, so
// that both see the same machine: on a shared machine the speed drifts by more than
// the difference being measured, and two benchmarks run one after the other would
// each see a different drift.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/allocations.h"
#include "encounters/registry.h"
#include "engine/dice.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"

namespace quendrel {
namespace {

constexpr std::size_t kSamples = 4096;
constexpr int kBatch = 256;  // clicks, then as many floors, per timed pair

Selections SelectionsOf(std::size_t tableIndex) {
  if (tableIndex < 3) return {0, 0, static_cast<int>(tableIndex)};
  const auto rest = static_cast<int>(tableIndex - 3);
  return {1 + rest / 6, (rest % 6) / 3, rest % 3};
}

// What a run of clicks on one table drew and wrote, to be replayed by the floor.
struct Recorded {
  std::vector<int> sides;
  std::vector<std::size_t> lineLengths;
};

std::vector<Recorded> Record(const Selections& selections) {
  SeededDice seeded(1);
  RecordingDice recorder(seeded);
  Desk desk(recorder);
  std::vector<Recorded> samples(kSamples);
  for (Recorded& sample : samples) {
    recorder.Clear();
    RollCycle(desk, selections, Kinds());
    for (const DrawRecord& draw : recorder.Draws()) sample.sides.push_back(draw.sides);
    for (const std::string& line : desk.lines) sample.lineLengths.push_back(line.size());
  }
  return samples;
}

// The floor: the recorded clicks' draws from a source of the same kind, and their lines
// as that many bytes appended to new lines. No table is read and no text chosen.
class Floor {
 public:
  explicit Floor(const Selections& selections) : samples_(Record(selections)) {}

  void Click() {
    const Recorded& sample = samples_[next_];
    next_ = (next_ + 1) % kSamples;
    lines_.clear();
    int sum = 0;
    for (int sides : sample.sides) sum += dice_.Draw(sides, "");
    for (std::size_t length : sample.lineLengths) lines_.emplace_back().append(length, 'x');
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(lines_.data());
  }

 private:
  std::vector<Recorded> samples_;
  SeededDice dice_{1};
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
};

double Seconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

void Click(benchmark::State& state, Selections selections) {
  SeededDice dice(1);
  Desk desk(dice);
  Floor floor(selections);
  // The first clicks grow the lines and texts that later clicks write into.
  for (int i = 0; i < 1000; ++i) RollCycle(desk, selections, Kinds());
  const std::uint64_t allocationsBefore = Allocations();
  std::uint64_t floorAllocations = 0;
  double clickSeconds = 0;
  double floorSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      RollCycle(desk, selections, Kinds());
      benchmark::DoNotOptimize(desk.lines.data());
    }
    const auto between = std::chrono::steady_clock::now();
    const std::uint64_t floorFrom = Allocations();
    for (int i = 0; i < kBatch; ++i) floor.Click();
    floorAllocations += Allocations() - floorFrom;
    const auto end = std::chrono::steady_clock::now();
    clickSeconds += Seconds(between - start);
    floorSeconds += Seconds(end - between);
  }
  // The benchmark's own time is of a batch pair; the counters are per click.
  const double clicks = static_cast<double>(state.iterations()) * kBatch;
  state.counters["click_ns"] = clickSeconds / clicks * 1e9;
  state.counters["floor_ns"] = floorSeconds / clicks * 1e9;
  state.counters["cycle/floor"] = floorSeconds > 0 ? clickSeconds / floorSeconds : 0;
  state.counters["allocs/click"] =
      static_cast<double>(Allocations() - allocationsBefore - floorAllocations) / clicks;
}

[[maybe_unused]] const bool registered = [] {
  for (std::size_t i = 0; i < LocationTables().size(); ++i) {
    const std::string name(LocationTables()[i].name);
    benchmark::RegisterBenchmark(("Click/" + name).c_str(), Click, SelectionsOf(i));
  }
  return true;
}();

}  // namespace
}  // namespace quendrel
