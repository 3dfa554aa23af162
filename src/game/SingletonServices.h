#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"

// Base of the long-lived service managers: one instance per type, kept across
// scene changes; the first registered wins and later ones remove themselves.
// The state belongs to one engine, so that every run (and every test) starts clean.
// Outside services may ask for Instance from their own threads: they get the
// instance that exists, but one is only ever created on the main thread, as
// creating it changes the scene under the running frame.
template <class T>
class SingletonServices : public engine::Component {
 public:
  static T* Instance() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    std::shared_ptr<State> state = StateFor(*engine);
    if (state->applicationIsQuitting) {
      engine::LogWarning("[Singleton] Instance '" + engine::TypeName<T>() +
                         "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    if (T* existing = state->instance.load()) return existing;
    std::lock_guard lock(state->lockObject);
    if (T* existing = state->instance.load()) return existing;
    if (!engine->OnMainThread()) {
      engine::LogError("[Singleton] Instance '" + engine::TypeName<T>() +
                       "' cannot be created off the main thread - returning null.");
      return nullptr;
    }
    T* found = engine->FindObjectOfType<T>();
    if (!found) found = engine->CreateGameObject(engine::TypeName<T>())->template AddComponent<T>();
    state->instance = found;
    engine->KeepAcrossScenes(&found->Owner());
    return found;
  }

 protected:
  void OnCreate() override {
    std::shared_ptr<State> state = StateFor(GetEngine());
    std::lock_guard lock(state->lockObject);
    T* registered = state->instance.load();
    if (registered && registered != this) {
      GetEngine().Destroy(&Owner());
      return;
    }
    state->instance = static_cast<T*>(this);
    GetEngine().KeepAcrossScenes(&Owner());
  }

  void OnDestroy() override {
    std::shared_ptr<State> state = StateFor(GetEngine());
    std::lock_guard lock(state->lockObject);
    if (state->instance.load() != this) return;
    state->instance = nullptr;
    state->applicationIsQuitting = true;
  }

 private:
  struct State {
    uint64_t engineId = 0;
    std::atomic<T*> instance = nullptr;
    // Recursive: creating the instance runs its creation step, which registers it.
    std::recursive_mutex lockObject;
    std::atomic<bool> applicationIsQuitting = false;
  };

  static std::shared_ptr<State> StateFor(const engine::Engine& engine) {
    static std::mutex guard;
    static std::shared_ptr<State> current;
    std::lock_guard lock(guard);
    if (!current || current->engineId != engine.Id()) {
      current = std::make_shared<State>();
      current->engineId = engine.Id();
    }
    return current;
  }
};
