/*
 * Delivers log lines to stderr and to registered listeners. The free functions go through the
 * current engine's log, or straight to stderr when there is none.
 */
#include "engine/core/Log.h"

#include <cstdio>

#include "engine/core/Engine.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

static void Echo(LogLevel level, std::string_view message) {
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
               message.data());
}

void Log::Write(LogLevel level, std::string_view message) {
  // Held until the last listener returns, which keeps lines from different threads from
  // interleaving.
  std::lock_guard lock(mutex_);
  if (echo_) Echo(level, message);
  if (listeners_.empty()) return;
  LogLine line{level, std::string(message)};
  // Because the loop runs over this copy, a listener removed during delivery still gets the
  // current line.
  auto listeners = listeners_;  // a listener may remove itself
  for (auto& [id, listener] : listeners) listener(line);
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(mutex_);
  echo_ = echo;
}

int Log::AddListener(Listener listener) {
  std::lock_guard lock(mutex_);
  // Ids count up from 1 and are not reused after a removal.
  int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

static void WriteToCurrent(LogLevel level, std::string_view message) {
  if (Engine* engine = Engine::Current()) {
    engine->GetLog().Write(level, message);
  } else {
    // With no engine there are no listeners or mute setting to consult.
    Echo(level, message);
  }
}

void LogInfo(std::string_view message) { WriteToCurrent(LogLevel::Info, message); }
void LogWarning(std::string_view message) { WriteToCurrent(LogLevel::Warning, message); }
void LogError(std::string_view message) { WriteToCurrent(LogLevel::Error, message); }

}  // namespace engine
