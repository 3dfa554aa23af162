// Memory of a windowed session (SDL's offscreen video driver, the dummy sound
// driver) through levels 1 to 15: two seconds of each, its win, three seconds of
// its win sequence and popup, and the popup's Next button.
//   peakOwnHeapMB: the most the game's own heap held at any moment: every block
//     malloc or new handed out and not yet freed, except those the GL driver asked
//     for (OwnHeap.h tells them apart by the library that called).
//   peakDriverHeapMB: the same for the GL driver's blocks (with Mesa's software GL
//     they hold the textures, compiled shaders and the binned frames of its
//     rasteriser threads; a real GPU keeps textures in its own memory).
//   peakTexturesMB: the pixels of the textures the graphics device holds.
//   peakHeapMB: anonymous memory of the heap and of unnamed mappings (malloc's
//     arenas and large blocks, thread stacks) from /proc/self/smaps: both of the
//     above and malloc's slack; peakAnonymousMB adds the anonymous pages inside
//     the libraries' own mappings; file-backed pages (libraries, kept music) are
//     only in peakRssMB.
// The smaps numbers and the driver's share are sampled every 30 frames.
// A first child process fills the data folder as the first run does (music made
// and kept), so that the measured session, in a second child, is a player's
// ordinary one.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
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

#include "OwnHeap.h"
#include "app/HeadlessPlay.h"
#include "engine/core/Engine.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/platform/MemoryTuning.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "services/OutsideServices.h"
#include "ui/WinPopup.h"

namespace {

// Megabytes of anonymous memory in the heap and unnamed mappings, in every mapping,
// and resident; of blocks held by the game and by the GL driver; of textures.
struct Usage {
  double heap = 0, anonymous = 0, rss = 0;
  double own = 0, driver = 0, textures = 0;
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
      // The table that follows the driver's blocks is the measurement's, not the game's.
      if (own_heap::detail::driverBlocks.Holds(std::stoull(line, nullptr, 16))) mapping = "table";
      continue;
    }
    double kb = 0;
    if (line.starts_with("Anonymous:")) {
      kb = std::stod(line.substr(10)) / 1024;
      usage.anonymous += kb;
      if (mapping.empty() || mapping == "[heap]") usage.heap += kb;
      if (mapping == "table") usage.anonymous -= kb;
    } else if (line.starts_with("Rss:")) {
      usage.rss += std::stod(line.substr(4)) / 1024;
    }
  }
  usage.driver = static_cast<double>(own_heap::bytes.driver.load()) / (1 << 20);
  return usage;
}

struct Peaks {
  Usage peak;
  void Sample(const engine::Engine& engine) {
    Usage now = Measure();
    peak.heap = std::max(peak.heap, now.heap);
    peak.anonymous = std::max(peak.anonymous, now.anonymous);
    peak.rss = std::max(peak.rss, now.rss);
    peak.driver = std::max(peak.driver, now.driver);
    const auto* renderer = engine.FindService<engine::Renderer>();
    if (renderer && renderer->Device())
      peak.textures = std::max(peak.textures,
                               static_cast<double>(renderer->Device()->TextureBytes()) / (1 << 20));
  }
};

// Plays the levels in a window; false when something could not start.
bool PlaySession(const std::filesystem::path& dataDir, bool window, int width, int levels,
                 Peaks* peaks) {
  if (window && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  engine::EngineOptions options;
  options.headless = !window;
  options.screenWidth = width;
  options.screenHeight = width * 16 / 9;
  options.settings = engine::AppSettings::ForDataDir(dataDir);
  options.echoLog = false;
  own_heap::ResetPeak();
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
      if (peaks && frame % 30 == 0) peaks->Sample(*engine);
    }
  }
  if (peaks) peaks->peak.own = static_cast<double>(own_heap::bytes.oursPeak.load()) / (1 << 20);
  engine.reset();
  if (window) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return !own_heap::bytes.overflowed;
}

// Runs one session in a child process and hands its peaks back through a pipe:
// the GL driver's worker threads and caches of one session must not be inherited
// by the next (a child forked after the driver started would wait for threads it
// does not have), and each session's peaks are its own.
bool PlayInChild(const std::filesystem::path& dataDir, bool window, int width, int levels,
                 Usage& peak) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    Peaks peaks;
    bool played = PlaySession(dataDir, window, width, levels, &peaks);
    bool sent = write(channel[1], &peaks.peak, sizeof peaks.peak) == sizeof peaks.peak;
    _exit(played && sent ? 0 : 1);
  }
  close(channel[1]);
  Usage got;
  bool read_all = child > 0 && read(channel[0], &got, sizeof got) == sizeof got;
  close(channel[0]);
  int status = 0;
  if (child > 0) waitpid(child, &status, 0);
  if (!read_all || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  peak = got;
  return true;
}

// window 1: in a window; 0: headless, where the renderer draws nothing, so no sprite is
// made into pixels (the GL driver is loaded, for captures, but holds no texture).
void BM_SessionLevels1To15(benchmark::State& state) {
  const bool window = state.range(0) != 0;
  const int width = static_cast<int>(state.range(1));
  engine::ReturnLargeBlocksToTheSystem();  // as the game's main does
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const auto dataDir = std::filesystem::temp_directory_path() /
                       ("ferrowick-bench-memory-" + std::to_string(getpid()));
  Usage peak;
  for (auto _ : state) {
    std::filesystem::remove_all(dataDir);
    Usage first;
    if (!PlayInChild(dataDir, window, width, 1, first)) {
      state.SkipWithError("the first run failed");
      break;
    }
    if (!PlayInChild(dataDir, window, width, 15, peak)) {
      state.SkipWithError("the session could not play through");
      break;
    }
  }
  std::filesystem::remove_all(dataDir);
  state.counters["peakOwnHeapMB"] = peak.own;
  state.counters["peakDriverHeapMB"] = peak.driver;
  state.counters["peakTexturesMB"] = peak.textures;
  state.counters["peakHeapMB"] = peak.heap;
  state.counters["peakAnonymousMB"] = peak.anonymous;
  state.counters["peakRssMB"] = peak.rss;
}
// Screens of 540x960 (the window's default) and, in a window, 1080x1920.
BENCHMARK(BM_SessionLevels1To15)
    ->ArgNames({"window", "width"})
    ->Args({0, 540})
    ->Args({1, 540})
    ->Args({1, 1080})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace
