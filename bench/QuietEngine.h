#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/AppSettings.h"
#include "engine/core/Engine.h"

// An engine for a benchmark of the real game: a fresh data folder of its own
// and no log echo, so that the timings are not the terminal's.
inline std::unique_ptr<engine::Engine> QuietEngine(const std::filesystem::path& dataDir) {
  std::filesystem::remove_all(dataDir);
  engine::EngineOptions options;
  options.settings = engine::AppSettings::ForDataDir(dataDir);
  options.echoLog = false;
  return std::make_unique<engine::Engine>(options);
}
