// The cost of one click, per location table, beside a floor that does the same work
// with no tables at all: the same draws from the same source and the same bytes
// appended as lines. Later generators are held to the ratio of the two.
#include <benchmark/benchmark.h>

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

void Click(benchmark::State& state, Selections selections) {
  SeededDice dice(1);
  Desk desk(dice);
  std::size_t bytes = 0;
  // The first clicks grow the lines and texts that later clicks write into.
  for (int i = 0; i < 1000; ++i) RollCycle(desk, selections, Kinds());
  const std::uint64_t allocationsBefore = Allocations();
  for (auto _ : state) {
    RollCycle(desk, selections, Kinds());
    for (const std::string& line : desk.lines) bytes += line.size();
    benchmark::DoNotOptimize(desk.lines.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["allocs/click"] = benchmark::Counter(
      static_cast<double>(Allocations() - allocationsBefore), benchmark::Counter::kAvgIterations);
}

void Floor(benchmark::State& state, Selections selections) {
  const std::vector<Recorded> samples = Record(selections);
  SeededDice dice(1);
  std::vector<std::string> lines;
  std::size_t next = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const Recorded& sample = samples[next];
    next = (next + 1) % kSamples;
    lines.clear();
    int sum = 0;
    for (int sides : sample.sides) sum += dice.Draw(sides, "");
    for (std::size_t length : sample.lineLengths) {
      lines.emplace_back().append(length, 'x');
      bytes += length;
    }
    benchmark::DoNotOptimize(sum);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

[[maybe_unused]] const bool registered = [] {
  for (std::size_t i = 0; i < LocationTables().size(); ++i) {
    const std::string name(LocationTables()[i].name);
    benchmark::RegisterBenchmark(("RollCycle/" + name).c_str(), Click, SelectionsOf(i));
    benchmark::RegisterBenchmark(("Floor/" + name).c_str(), Floor, SelectionsOf(i));
  }
  return true;
}();

}  // namespace
}  // namespace quendrel
