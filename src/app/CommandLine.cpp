#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace app {

namespace {

struct Options {
  bool headless = false;
  int frames = 600;
  std::string audioOut;
};

void PrintUsage() {
  std::puts(
      "usage: ferrowick [--headless] [--frames N] [--audio-out FILE.wav]\n"
      "  --headless         run on the simulated clock, without window or sound card\n"
      "  --frames N         headless: frames to run (60 a second; default 600)\n"
      "  --audio-out FILE   write everything the game plays to a 16-bit stereo WAV");
}

// False (after a message) when the command line makes no sense.
bool Parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames" && hasValue) {
      char* end = nullptr;
      long frames = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || frames < 0 || frames > 100000000) {
        std::fprintf(stderr, "ferrowick: --frames needs a whole number of frames\n");
        return false;
      }
      options.frames = static_cast<int>(frames);
    } else if (arg == "--audio-out" && hasValue) {
      options.audioOut = argv[++i];
    } else {
      std::fprintf(stderr, "ferrowick: unknown or incomplete option %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  Options options;
  if (argc > 1 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    PrintUsage();
    return 0;
  }
  if (!Parse(argc, argv, options)) {
    PrintUsage();
    return 2;
  }
  if (!options.headless) {
    std::puts("ferrowick");
    return 0;
  }
  engine::EngineOptions engineOptions;
  engineOptions.headless = true;
  engine::Engine engine(engineOptions);
  if (!options.audioOut.empty() && !engine.Service<engine::Audio>().WriteTo(options.audioOut))
    return 1;
  engine.RunFrames(options.frames);
  return 0;
}

}  // namespace app
