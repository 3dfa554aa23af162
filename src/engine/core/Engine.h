#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/AppSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

class Preferences;
class Resources;

// A subsystem that takes part in every frame (input, physics, drawing, audio).
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void BeginFrame() {}        // before any component step: input
  virtual void PhysicsStep(float) {}  // after the components' physics step
  virtual void Render() {}            // after the late per-frame step
  virtual void EndFrame() {}          // after destroys and the store commit
};

struct EngineOptions {
  bool headless = true;    // simulated clock: every frame lasts 1/60 s of real time
  int screenWidth = 1080;  // pixels of the window or the offscreen target
  int screenHeight = 1920;
  AppSettings settings = AppSettings::ForDataDir("");
  uint64_t seed = 0x5eed;
  bool echoLog = true;
  // Hears every log line from the very start, including those of start-up.
  Log::Listener logListener;
};

// Owns the scene and everything that runs it. One per run; tests make their own.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that runs now (the latest one created and not yet destroyed).
  static Engine* Current();
  // Tells engines apart, even one made where an ended one was.
  uint64_t Id() const { return id_; }
  // The thread that made the engine runs its frames; other threads only post to it.
  bool OnMainThread() const { return std::this_thread::get_id() == mainThreadId_; }

  Time& GetTime() { return time_; }
  Log& GetLog() { return log_; }
  Random& GetRandom() { return random_; }
  Layers& GetLayers() { return layers_; }
  AppSettings& Settings() { return options_.settings; }
  bool Headless() const { return options_.headless; }
  Preferences& Prefs() { return *prefs_; }
  Resources& GetResources() { return *resources_; }
  RoutineScheduler& Routines() { return routines_; }
  // Other threads post here; every frame runs what was posted before it began.
  const std::shared_ptr<MainThreadDispatcher>& MainThread() const { return mainThread_; }
  int ScreenWidth() const { return options_.screenWidth; }
  int ScreenHeight() const { return options_.screenHeight; }
  void SetScreenSize(int width, int height) {
    options_.screenWidth = width;
    options_.screenHeight = height;
  }

  // The engine's one instance of a subsystem (audio, physics, drawing, input),
  // made with T(Engine&) on first use and kept until the engine ends, after
  // the scene is gone. A FrameSystem joins every frame from then on.
  template <class T>
  T& Service() {
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    auto service = std::make_shared<T>(*this);
    T& raw = *service;
    services_.emplace(typeid(T), service);
    serviceOrder_.push_back(service);
    if constexpr (std::is_base_of_v<FrameSystem, T>) AddSystem(&raw);
    return raw;
  }
  template <class T>
  T* FindService() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  GameObject* CreateGameObject(std::string name = "GameObject", GameObject* parent = nullptr);
  // Puts a detached object tree into the scene under parent (nothing: a root).
  GameObject* Adopt(std::unique_ptr<GameObject> object, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

  // Destroys at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  void DestroyImmediate(GameObject* object);
  // Forgets the assets nothing uses once this frame's destroys are done, so that the
  // objects destroyed just before let go of theirs first.
  void UnloadUnusedAssets() { unloadRequested_ = true; }
  // Marks a root object (moving it to the roots first) to survive scene changes.
  void KeepAcrossScenes(GameObject* object);
  // Destroys every root object not kept across scenes.
  void ClearScene();

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& root : roots_)
      if (!root->destroying_)
        if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // Changes whenever an object is added, moved, shown, hidden or destroyed, or
  // a component added or destroyed: what walks of the scene may remember.
  uint64_t SceneVersion() const { return sceneVersion_; }
  // In scene order. The active ones are remembered until the scene next changes
  // (an object added, moved, shown, hidden or destroyed), so that the frames
  // that look for them every time pay for the walk only after a change.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    if (includeInactive) return WalkObjectsOfType<T>(true);
    auto& slot = found_[typeid(T)];
    if (!slot) slot = std::make_unique<Found<T>>();
    auto& found = static_cast<Found<T>&>(*slot);
    if (found.version != sceneVersion_) {
      found.items = WalkObjectsOfType<T>(false);
      found.version = sceneVersion_;
    }
    return found.items;
  }

  void AddSystem(FrameSystem* system) { systems_.push_back(system); }
  void RemoveSystem(FrameSystem* system);

  // One frame. Headless engines last 1/60 s of real time; others pass the
  // measured length.
  void Frame();
  void Frame(double realDelta);
  void RunFrames(int count);
  void RunSeconds(double realSeconds);  // headless frames until that much real time passed

  void Quit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  friend class GameObject;
  friend class Component;

  // Kept in execution order; components shown during a pass join after it.
  struct StepList {
    std::vector<Component*> items;
    std::vector<Component*> joining;
    bool dirty = false;
    bool running = false;
  };
  enum StepKind { kUpdate = 0, kPhysicsStep = 1, kLateUpdate = 2 };

  void Register(Component& component);
  void Unregister(Component& component);
  void JoinSteps(Component& component);
  void Compact(StepList& list, int kind);
  void Insert(StepList& list, int kind, Component& component);
  void RunStep(StepKind kind);
  void RunFirstFrames();
  void RunPhysicsSteps();
  void FlushDestroys();
  void DestroyNow(GameObject& object);
  void DestroyNow(Component& component);
  void CallDestroyed(GameObject& object);
  std::unique_ptr<GameObject> TakeRoot(GameObject& object);

  template <class T>
  std::vector<T*> WalkObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& root : roots_) root->CollectInChildren(found, includeInactive);
    return found;
  }
  struct FoundBase {
    virtual ~FoundBase() = default;
    uint64_t version = UINT64_MAX;
  };
  template <class T>
  struct Found : FoundBase {
    std::vector<T*> items;
  };

  EngineOptions options_;
  uint64_t id_;
  std::thread::id mainThreadId_ = std::this_thread::get_id();
  Engine* previousCurrent_ = nullptr;
  Time time_;
  Log log_;
  Random random_;
  Layers layers_;
  RoutineScheduler routines_{time_};
  std::shared_ptr<MainThreadDispatcher> mainThread_ = std::make_shared<MainThreadDispatcher>();
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<Resources> resources_;
  uint64_t sceneVersion_ = 0;  // counts the changes FindObjectsOfType depends on
  mutable std::unordered_map<std::type_index, std::unique_ptr<FoundBase>> found_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  StepList steps_[3];
  std::vector<Ref<Component>> firstFrames_;
  std::vector<Ref<GameObject>> pendingObjects_;
  std::vector<Ref<Component>> pendingComponents_;
  std::vector<FrameSystem*> systems_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;  // ended in reverse order of creation
  double physicsTime_ = 0;
  bool quitRequested_ = false;
  bool unloadRequested_ = false;
};

}  // namespace engine
