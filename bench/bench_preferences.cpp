// The end-of-frame commit of 200 changed preference keys.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"

namespace {

void BM_Commit200ChangedKeys(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / "ferrowick-bench-prefs";
  // A run that was cut short may have left its database here; starting without it keeps old rows
  // out of the timing.
  std::filesystem::remove_all(dir);
  {
    engine::Log log;
    log.SetEcho(false);
    engine::Preferences prefs(dir / "prefs.db", log);
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) keys.push_back("ShopItem_line_" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
      state.PauseTiming();
      // The rising number means no round sets a key to the value it already holds.
      ++round;
      for (size_t i = 0; i < keys.size(); ++i) {
        // Indices 3, 7, ... 199 hold strings: 50 strings beside 150 ints.
        if (i % 4 == 3)
          prefs.SetString(keys[i], "value " + std::to_string(round));
        else
          prefs.SetInt(keys[i], round);
      }
      state.ResumeTiming();
      prefs.Commit();
    }
    if (prefs.PendingChanges() != 0) state.SkipWithError("commit failed");
  }
  // The block above has ended, so prefs is destroyed before its directory goes.
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Commit200ChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace
