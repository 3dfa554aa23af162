/*
 * Makes the temporary folders and headless engines that tests run on. Folder names join the
 * process id and a counter, so tests running side by side do not share one. Each engine a
 * TestEngine starts logs into the same lines_, which Logged and CountLogged search for whole
 * messages, including those from before a Restart.
 */
#include "support/TestEngine.h"

#include <unistd.h>

#include <atomic>
#include <random>

namespace test {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("ferrowick-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  // An earlier process with the same id may have left a folder of this name.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code remove_all does not throw on a file error, which would end the program from
  // a destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

TestEngine::TestEngine(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
  if (dataDir_.empty()) {
    static std::atomic<int> counter{0};
    dataDir_ = std::filesystem::temp_directory_path() /
               ("ferrowick-engine-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dataDir_);
    ownsDir_ = true;
  }
  Start();
}

TestEngine::~TestEngine() {
  // The engine must end while lines_ still exists, as its log listener writes there, and before
  // its folder is removed.
  engine_.reset();
  if (ownsDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void TestEngine::Start() {
  engine::EngineOptions options;
  options.headless = true;
  options.settings = engine::AppSettings::ForDataDir(dataDir_);
  options.echoLog = false;
  options.logListener = [this](const engine::LogLine& line) { lines_.push_back(line); };
  engine_ = std::make_unique<engine::Engine>(options);
}

void TestEngine::Restart() {
  // Assigning in Start alone would have both engines alive on one folder for a moment.
  engine_.reset();
  Start();
}

bool TestEngine::Logged(engine::LogLevel level, const std::string& text) const {
  for (const auto& line : lines_)
    if (line.level == level && line.message == text) return true;
  return false;
}

int TestEngine::CountLogged(const std::string& text) const {
  int count = 0;
  for (const auto& line : lines_)
    if (line.message == text) ++count;
  return count;
}

}  // namespace test
