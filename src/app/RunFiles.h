#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/PlayScript.h"
#include "engine/audio/WavWriter.h"

namespace app {

// The files a run reads and writes, opened before the engine and its store
// start: a command line naming a bad file leaves the data folder untouched.
struct RunFiles {
  std::optional<std::vector<PointerStep>> replay;
  std::unique_ptr<std::ofstream> events;
  std::unique_ptr<engine::WavWriter> audio;
};

// Reads the replay and opens the outputs, and checks that the screenshot can
// be written. On failure returns nothing, with the message in error and the
// exit status in status (2 for bad input, 1 for an output that cannot be written).
std::optional<RunFiles> OpenRunFiles(const AppOptions& options, std::string& error, int& status);

}  // namespace app
