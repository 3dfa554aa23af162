#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string message;
};

// The engine log. Lines go to stderr (unless muted) and to any listener;
// tests listen to inspect what was written. Any thread may write: lines are
// delivered whole and one at a time, listeners on the writing thread.
class Log {
 public:
  using Listener = std::function<void(const LogLine&)>;

  void Write(LogLevel level, std::string_view message);
  void Info(std::string_view message) { Write(LogLevel::Info, message); }
  void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  void Error(std::string_view message) { Write(LogLevel::Error, message); }

  void SetEcho(bool echo);
  int AddListener(Listener listener);
  void RemoveListener(int id);

 private:
  // Recursive: a listener may write or remove itself.
  std::recursive_mutex mutex_;
  bool echo_ = true;
  int nextListenerId_ = 1;
  std::vector<std::pair<int, Listener>> listeners_;
};

// Writes to the current engine's log, or to stderr when no engine runs.
void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);

const char* LogLevelName(LogLevel level);

}  // namespace engine
