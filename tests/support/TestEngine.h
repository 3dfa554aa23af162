#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace test {

// A headless engine in a fresh data folder, with its log captured.
class TestEngine {
 public:
  explicit TestEngine(std::filesystem::path dataDir = {});
  ~TestEngine();

  engine::Engine& operator*() { return *engine_; }
  engine::Engine* operator->() { return engine_.get(); }
  engine::Engine& Get() { return *engine_; }
  const std::filesystem::path& DataDir() const { return dataDir_; }

  const std::vector<engine::LogLine>& Lines() const { return lines_; }
  bool Logged(engine::LogLevel level, const std::string& text) const;
  int CountLogged(const std::string& text) const;

  // Ends this engine and starts another on the same data folder (a new run).
  void Restart();

 private:
  void Start();

  std::filesystem::path dataDir_;
  bool ownsDir_ = false;
  std::unique_ptr<engine::Engine> engine_;
  std::vector<engine::LogLine> lines_;
};

// A fresh empty folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace test
