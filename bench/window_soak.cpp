// Soak of the window: Button1 clicked again and again on the real form (offscreen), with
// the resident memory read before and after. Run with
//   QT_QPA_PLATFORM=offscreen ./build-bench/bench/quendrel-window-soak
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include "app/form1.h"
#include "bench/resident.h"

namespace quendrel {
namespace {

void WindowSoak(benchmark::State& state) {
  const std::int64_t clicks = state.range(0);
  for (auto _ : state) {
    SeededDice dice(2026);
    TForm1 form(&dice);
    form.show();
    for (int i = 0; i < 100; ++i) form.Button1->click();  // warm up the text layout
    QApplication::processEvents();
    const double before = ResidentKiB();
    for (std::int64_t i = 0; i < clicks; ++i) {
      form.Button1->click();
      if (i % 1000 == 0) QApplication::processEvents();
    }
    QApplication::processEvents();
    state.counters["rss_before_kib"] = before;
    state.counters["rss_after_kib"] = ResidentKiB();
  }
  state.SetItemsProcessed(state.iterations() * clicks);
}
BENCHMARK(WindowSoak)->Arg(1'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quendrel

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
