#include <benchmark/benchmark.h>

#include <vector>

#include "tools/levels/Solver.h"
#include "tools/levels/Validator.h"

namespace {

// The validator over every level, on every core.
void BM_ValidateAllLevels(benchmark::State& state) {
  std::vector<int> all;
  for (int n = 1; n <= 200; ++n) all.push_back(n);
  for (auto _ : state) benchmark::DoNotOptimize(levels::ValidateLevels(all));
}
BENCHMARK(BM_ValidateAllLevels)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The solver on one level with a sample of 2,000 first strokes, on every core.
void BM_SolveOneLevel(benchmark::State& state) {
  levels::SolveOptions options;
  options.samples = 2000;
  options.maxStrokes = 1;
  for (auto _ : state) {
    levels::SolveReport report = levels::Solve(static_cast<int>(state.range(0)), options);
    if (!report.winnable) state.SkipWithError("no win found");
    state.counters["runs"] = report.runs;
  }
}
BENCHMARK(BM_SolveOneLevel)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
