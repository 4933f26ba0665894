// House tables: reading a 1 MiB file, and a house encounter's click beside built-in ones
// that draw as many dice. Run with
//   ./build-bench/bench/quendrel-house-bench   (make bench runs it after quendrel-bench)
//
// HouseClick times house clicks and built-in clicks in alternating batches inside one
// run, as Click/<table> does with its floor, so that both see the same machine. Both
// read their faces from the same kind of source, a cycle through recorded encounters'
// faces, so the difference is the tables' own work.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench/allocations.h"
#include "encounters/registry.h"
#include "engine/dice.h"
#include "engine/roll_cycle.h"
#include "house/house_tables.h"

namespace quendrel {
namespace {

// A file of about `bytes`: tables of a d20 whose rows count, add and name a table, as a
// town's file does, and a place block for each.
std::string HouseFile(std::size_t bytes) {
  std::string text = "# A generated town\ntable Stolen goods: d20\n";
  for (int face = 1; face <= 20; ++face) {
    text += std::to_string(face) + "  a stolen thing of the " + std::to_string(face) + "th kind\n";
  }
  for (int t = 0; text.size() < bytes; ++t) {
    text += "table Gang " + std::to_string(t) + ": d20\n";
    for (int face = 1; face <= 20; ++face) {
      text += std::to_string(face) +
              "  {2d4 cutpurse|cutpurses} of the gang work the crowd; one offers [Stolen goods] "
              "for {d6+2} silver.\n";
      if (face % 5 == 0) text += "      The Watch is {2d6} streets away.\n";
    }
  }
  return text;
}

void HouseLoad(benchmark::State& state) {
  const std::string text = HouseFile(1 << 20);
  for (auto _ : state) {
    const house::Parsed parsed = house::Parse(text);
    if (!parsed.tables) state.SkipWithError("the generated file has problems");
    benchmark::DoNotOptimize(parsed.tables.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(HouseLoad)->Unit(benchmark::kMillisecond);

// Answers each draw with the next face of a cycle of whole encounters' faces.
class Cycle final : public DiceSource {
 public:
  explicit Cycle(std::vector<int> faces) : faces_(std::move(faces)) {}
  int Draw(int, std::string_view) override {
    const int face = faces_[next_];
    next_ = next_ + 1 == faces_.size() ? 0 : next_ + 1;
    return face - 1;
  }

 private:
  std::vector<int> faces_;
  std::size_t next_ = 0;
};

constexpr Selections kTownDay{0, 0, 0};
constexpr std::size_t kDraws = 5;  // the d100, the gang's d20, two d4, the goods' d20
constexpr int kBatch = 256;

// The faces of built-in clicks (on any table) that drew exactly kDraws dice, and their
// selections, in the order they came.
struct Recorded {
  std::vector<int> faces;
  std::vector<Selections> selections;
};
Recorded BuiltInClicks(std::size_t clicks) {
  Recorded recorded;
  SeededDice seeded(5);
  RecordingDice recorder(seeded);
  Desk desk(recorder);
  for (std::size_t i = 0; recorded.selections.size() < clicks; ++i) {
    const Selections selections = AllSelections()[i % AllSelections().size()];
    recorder.Clear();
    RollCycle(desk, selections, Kinds());
    if (recorder.Draws().size() != kDraws) continue;
    for (const DrawRecord& draw : recorder.Draws()) recorded.faces.push_back(draw.face);
    recorded.selections.push_back(selections);
  }
  return recorded;
}

double Seconds(std::chrono::steady_clock::duration span) {
  return std::chrono::duration<double>(span).count();
}

void HouseClick(benchmark::State& state) {
  // Every face of the Town by day goes to a gang: each of its encounters draws kDraws dice.
  std::string file = "table Gang: d20\n";
  for (int face = 1; face <= 20; ++face) {
    file += std::to_string(face) +
            "  {2d4 cutpurse|cutpurses} of the gang work the crowd; one offers [Stolen goods] at "
            "half its worth.\n";
  }
  file += "table Stolen goods: d20\n";
  for (int face = 1; face <= 20; ++face) {
    file += std::to_string(face) + "  a stolen thing of the " + std::to_string(face) + "th kind\n";
  }
  const house::Parsed parsed = house::Parse(file + "place Town, Day\n1-100 Gang\n");
  if (!parsed.tables) {
    state.SkipWithError("the generated file has problems");
    return;
  }
  const Recorded builtIn = BuiltInClicks(4096);
  std::vector<int> houseFaces;
  {
    SeededDice seeded(5);
    for (std::size_t i = 0; i < builtIn.faces.size(); ++i) {
      houseFaces.push_back(seeded.Draw(i % kDraws == 0   ? 100
                                       : i % kDraws == 1 ? 20
                                       : i % kDraws == 4 ? 20
                                                         : 4,
                                       {}) +
                           1);
    }
  }
  Cycle houseDice(houseFaces);
  Cycle builtInDice(builtIn.faces);
  Desk houseDesk(houseDice);
  Desk builtInDesk(builtInDice);
  const house::TableSet* tables = parsed.tables.get();
  std::size_t next = 0;
  // The first clicks grow the lines and texts that later clicks write into.
  for (std::size_t i = 0; i < builtIn.selections.size(); ++i) {
    RollCycle(houseDesk, kTownDay, Kinds(), tables);
    RollCycle(builtInDesk, builtIn.selections[i], Kinds());
  }
  const std::uint64_t allocationsBefore = Allocations();
  std::uint64_t builtInAllocations = 0;
  double houseSeconds = 0;
  double builtInSeconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kBatch; ++i) {
      RollCycle(houseDesk, kTownDay, Kinds(), tables);
      benchmark::DoNotOptimize(houseDesk.lines.data());
    }
    const auto between = std::chrono::steady_clock::now();
    const std::uint64_t builtInFrom = Allocations();
    for (int i = 0; i < kBatch; ++i) {
      RollCycle(builtInDesk, builtIn.selections[next], Kinds());
      next = next + 1 == builtIn.selections.size() ? 0 : next + 1;
      benchmark::DoNotOptimize(builtInDesk.lines.data());
    }
    builtInAllocations += Allocations() - builtInFrom;
    const auto end = std::chrono::steady_clock::now();
    houseSeconds += Seconds(between - start);
    builtInSeconds += Seconds(end - between);
  }
  const double clicks = static_cast<double>(state.iterations()) * kBatch;
  state.counters["house_ns"] = houseSeconds / clicks * 1e9;
  state.counters["built_in_ns"] = builtInSeconds / clicks * 1e9;
  state.counters["house/built-in"] = builtInSeconds > 0 ? houseSeconds / builtInSeconds : 0;
  state.counters["house_allocs/click"] =
      static_cast<double>(Allocations() - allocationsBefore - builtInAllocations) / clicks;
}
BENCHMARK(HouseClick);

}  // namespace
}  // namespace quendrel
