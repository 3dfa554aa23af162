#pragma once

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "game/Callback.h"

// Named events with listeners of one arity per table:
// EventDispacher<> for no argument, EventDispacher<T>, EventDispacher<T1, T2>.
template <class... Args>
class EventDispacher {
 public:
  using Handler = Callback<Args...>;

  // The same handler added twice is called twice.
  static void AddListener(const std::string& eventType, Handler handler) {
    std::lock_guard lock(Mutex());
    Table()[eventType].push_back(std::move(handler));
  }

  // Removes the last occurrence of handler; an unknown name or handler changes nothing.
  static void RemoveListener(const std::string& eventType, const Handler& handler) {
    std::lock_guard lock(Mutex());
    auto& table = Table();
    auto entry = table.find(eventType);
    if (entry == table.end()) return;
    auto& chain = entry->second;
    auto last = std::find(chain.rbegin(), chain.rend(), handler);
    if (last != chain.rend()) chain.erase(std::next(last).base());
    if (chain.empty()) table.erase(entry);
  }

  // Reads the table without the lock: listeners change on the main thread only.
  static void Dispatch(const std::string& eventType, Args... args) {
    auto& table = Table();
    auto entry = table.find(eventType);
    if (entry == table.end()) return;
    auto chain = entry->second;  // a handler may change the chain
    for (const auto& handler : chain) handler(args...);
  }

 private:
  static std::map<std::string, std::vector<Handler>>& Table() {
    static std::map<std::string, std::vector<Handler>> eventTable;
    return eventTable;
  }
  static std::mutex& Mutex() {
    static std::mutex lock;
    return lock;
  }
};
