// Memory of a windowed session (SDL's offscreen video driver, the dummy sound
// driver) through levels 1 to 15: two seconds of each, its win, three seconds of
// its win sequence and popup, and the popup's Next button; sampled from /proc/self/smaps every 30 frames. peakHeapMB is
// the anonymous memory of the heap and of unnamed mappings (malloc's arenas and
// large blocks, thread stacks): ours, and the GL driver's, which cannot be told
// apart (with Mesa's software GL it holds the textures and compiled shaders too).
// peakAnonymousMB adds the anonymous pages inside the libraries' own mappings
// (chiefly the GL driver's); file-backed pages (libraries, kept music) are only in
// RSS.
// A child process first fills the data folder as the first run does (music made
// and kept), so that the session is a player's ordinary one.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "app/HeadlessPlay.h"
#include "engine/core/Engine.h"
#include "engine/platform/MemoryTuning.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "services/OutsideServices.h"
#include "ui/WinPopup.h"

namespace {

// Megabytes of anonymous memory in the heap and unnamed mappings, in every mapping,
// and resident.
struct Usage {
  double heap = 0, anonymous = 0, rss = 0;
};
Usage Measure() {
  std::ifstream in("/proc/self/smaps");
  Usage usage;
  std::string line, mapping;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
      // "start-end perms offset dev inode [name]": the name, if any, is the sixth field.
      std::istringstream fields(line);
      std::string skip;
      for (int i = 0; i < 5; ++i) fields >> skip;
      mapping.clear();
      fields >> mapping;
      continue;
    }
    double kb = 0;
    if (line.starts_with("Anonymous:")) {
      kb = std::stod(line.substr(10)) / 1024;
      usage.anonymous += kb;
      if (mapping.empty() || mapping == "[heap]") usage.heap += kb;
    } else if (line.starts_with("Rss:")) {
      usage.rss += std::stod(line.substr(4)) / 1024;
    }
  }
  return usage;
}

struct Peaks {
  Usage peak;
  void Sample() {
    Usage now = Measure();
    peak.heap = std::max(peak.heap, now.heap);
    peak.anonymous = std::max(peak.anonymous, now.anonymous);
    peak.rss = std::max(peak.rss, now.rss);
  }
};

// Plays the levels in a window; false when something could not start.
bool PlaySession(const std::filesystem::path& dataDir, bool window, int levels, Peaks* peaks) {
  if (window && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  engine::EngineOptions options;
  options.headless = !window;
  options.screenWidth = 540;
  options.screenHeight = 960;
  options.settings = engine::AppSettings::ForDataDir(dataDir);
  options.echoLog = false;
  auto engine = std::make_unique<engine::Engine>(options);
  SectionSettings::SetFirstOpen(false);
  engine->Service<engine::Renderer>();
  if (!engine::LoadScene(*engine, "Scene/Main")) return false;
  engine->RunFrames(60);
  for (int level = 1; level <= levels; ++level) {
    // The first level opens as a first run does; the next ones from the win popup's Next.
    if (level == 1) {
      app::StartLevel(*engine, level);
    } else if (auto* popup = engine->FindObjectOfType<WinPopup>()) {
      popup->OnClickNextLevel();
    } else {
      std::cerr << "no win popup after level " << level - 1 << "\n";
      return false;
    }
    // Two seconds of play, the win, and three seconds of its sequence and popup.
    for (int frame = 0; frame < 300; ++frame) {
      if (frame == 120) {
        GameController* controller = GameController::instance.get();
        if (!controller || controller->currentLevelID != level) {
          std::cerr << "level " << level << " is not in play\n";
          return false;
        }
        controller->DoWin();
      }
      if (auto* outside = engine->FindService<OutsideServices>()) outside->WaitForAds();
      engine->Frame();
      if (peaks && frame % 30 == 0) peaks->Sample();
    }
  }
  engine.reset();
  if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

// Argument 1: in a window; 0: headless, with no GL driver in the process at all, and
// every sprite's pixels kept on the CPU as nothing is drawn: an upper bound of our own heap.
void BM_SessionLevels1To15(benchmark::State& state) {
  const bool window = state.range(0) != 0;
  engine::ReturnLargeBlocksToTheSystem();  // as the game's main does
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto dataDir = std::filesystem::temp_directory_path() / "ferrowick-bench-memory";
  Peaks peaks;
  for (auto _ : state) {
    std::filesystem::remove_all(dataDir);
    pid_t child = fork();
    if (child == 0) _exit(PlaySession(dataDir, window, 1, nullptr) ? 0 : 1);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the first run failed");
      break;
    }
    if (!PlaySession(dataDir, window, 15, &peaks)) {
      state.SkipWithError("the session could not play through");
      break;
    }
  }
  std::filesystem::remove_all(dataDir);
  state.counters["peakHeapMB"] = peaks.peak.heap;
  state.counters["peakAnonymousMB"] = peaks.peak.anonymous;
  state.counters["peakRssMB"] = peaks.peak.rss;
}
BENCHMARK(BM_SessionLevels1To15)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
