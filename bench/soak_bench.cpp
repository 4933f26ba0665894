// Soak: millions of clicks of the engine in one process, with the resident memory read
// before and after, so a leak or a growing buffer shows as a rising figure. Run with
//   ./build-bench/bench/quendrel-soak --benchmark_filter=Soak
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "bench/resident.h"
#include "encounters/registry.h"
#include "engine/location_tables.h"
#include "engine/roll_cycle.h"

namespace quendrel {
namespace {

// One benchmark iteration is the whole soak: state.range(0) clicks over all 24 selections
// in turn, on one desk, as a long session would run them.
void Soak(benchmark::State& state) {
  static constexpr std::array<Selections, 24> kEvery = AllSelections();
  const std::int64_t clicks = state.range(0);
  for (auto _ : state) {
    SeededDice dice(2026);
    Desk desk(dice);
    RollCycle(desk, Selections{}, Kinds());  // let the desk's buffers reach their size
    const double before = ResidentKiB();
    std::size_t bytes = 0;
    for (std::int64_t i = 0; i < clicks; ++i) {
      RollCycle(desk, kEvery[static_cast<std::size_t>(i) % kEvery.size()], Kinds());
      for (const std::string& line : desk.lines) bytes += line.size();
    }
    benchmark::DoNotOptimize(bytes);
    state.counters["rss_before_kib"] = before;
    state.counters["rss_after_kib"] = ResidentKiB();
  }
  state.SetItemsProcessed(state.iterations() * clicks);
}
BENCHMARK(Soak)->Arg(100'000)->Arg(10'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quendrel

BENCHMARK_MAIN();
