#pragma once

#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/TypeName.h"

// Base of the long-lived service managers: one instance per type, kept across
// scene changes; the first registered wins and later ones remove themselves.
// The state is kept per engine, so that every run (and every test) starts clean.
template <class T>
class SingletonServices : public engine::Component {
 public:
  static T* Instance() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    State& state = engine->Service<State>();
    if (state.applicationIsQuitting) {
      engine::LogWarning("[Singleton] Instance '" + engine::TypeName<T>() +
                         "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    if (T* existing = state.instance.get()) return existing;
    std::lock_guard lock(state.lockObject);
    if (!state.instance) {
      T* found = engine->FindObjectOfType<T>();
      if (!found) found = engine->CreateGameObject(engine::TypeName<T>())->template AddComponent<T>();
      state.instance = found;
      engine->KeepAcrossScenes(&found->Owner());
    }
    return state.instance.get();
  }

 protected:
  void OnCreate() override {
    State& state = GetEngine().template Service<State>();
    if (state.instance && state.instance.get() != this) {
      GetEngine().Destroy(&Owner());
      return;
    }
    state.instance = static_cast<T*>(this);
    GetEngine().KeepAcrossScenes(&Owner());
  }

  void OnDestroy() override {
    State& state = GetEngine().template Service<State>();
    if (state.instance.get() == this) state.applicationIsQuitting = true;
  }

 private:
  struct State {
    explicit State(engine::Engine&) {}
    engine::Ref<T> instance;
    std::mutex lockObject;
    bool applicationIsQuitting = false;
  };
};
