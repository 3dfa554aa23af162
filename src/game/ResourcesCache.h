#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"

// Named resources loaded once. A missing one is remembered as missing and not
// looked up again. Kept per engine, never cleared while it runs.
class ResourcesCache {
 public:
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    auto& resourceCache = engine->Service<Store>().resourceCache;
    auto it = resourceCache.find(path);
    if (it == resourceCache.end())
      it = resourceCache.emplace(path, engine->GetResources().Load<T>(path)).first;
    return std::static_pointer_cast<T>(it->second);
  }

 private:
  struct Store {
    explicit Store(engine::Engine&) {}
    std::map<std::string, std::shared_ptr<void>> resourceCache;
  };
};
