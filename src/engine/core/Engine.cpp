#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "engine/prefs/Preferences.h"
#include "engine/resources/ExecutionOrder.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
// Atomic: log lines written on other threads look it up.
std::atomic<Engine*> g_current = nullptr;
std::atomic<uint64_t> g_engineCount = 0;
constexpr double kHeadlessFrame = 1.0 / 60.0;
}  // namespace

Engine* Engine::Current() {
  return g_current;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), id_(++g_engineCount), random_(options_.seed) {
  previousCurrent_ = g_current;
  g_current = this;
  log_.SetEcho(options_.echoLog);
  if (options_.logListener) log_.AddListener(options_.logListener);
  layers_.Load(options_.settings.assetsDir / "Settings/Layers.json", log_);
  LoadExecutionOrder(options_.settings.assetsDir / "Settings/ExecutionOrder.json", log_);
  prefs_ = std::make_unique<Preferences>(options_.settings.dataDir / "prefs.db", log_);
  resources_ = std::make_unique<Resources>(options_.settings.assetsDir, log_);
}

Engine::~Engine() {
  mainThread_->Close();
  // Every object gets its hide and destroy steps while the engine still stands.
  while (!roots_.empty()) DestroyImmediate(roots_.back().get());
  prefs_->Commit();
  systems_.clear();
  services_.clear();
  while (!serviceOrder_.empty()) serviceOrder_.pop_back();
  resources_.reset();
  g_current = previousCurrent_;
}

GameObject* Engine::CreateGameObject(std::string name, GameObject* parent) {
  return Adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Engine::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  if (parent) return parent->AddChild(std::move(object));
  GameObject* raw = object.get();
  raw->parent_ = nullptr;
  roots_.push_back(std::move(object));
  ++sceneVersion_;
  raw->GoLive(this);
  raw->RefreshActive();
  return raw;
}

std::unique_ptr<GameObject> Engine::TakeRoot(GameObject& object) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == &object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> taken = std::move(*it);
  roots_.erase(it);
  ++sceneVersion_;
  return taken;
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroying_) return;
  object->destroying_ = true;
  pendingObjects_.emplace_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroying_) return;
  component->destroying_ = true;
  ++sceneVersion_;
  pendingComponents_.emplace_back(component);
}

void Engine::DestroyImmediate(GameObject* object) {
  if (object) DestroyNow(*object);
}

void Engine::KeepAcrossScenes(GameObject* object) {
  if (!object) return;
  if (object->parent_) object->SetParent(nullptr);
  object->persistent_ = true;
}

void Engine::ClearScene() {
  for (const auto& root : roots_)
    if (!root->persistent_) Destroy(root.get());
}

void Engine::RemoveSystem(FrameSystem* system) {
  std::erase(systems_, system);
}

namespace {
constexpr unsigned kStepFlags[3] = {1, 2, 4};  // Component::kWants* by step kind
constexpr const char* kStepNames[3] = {"OnUpdate", "OnPhysicsStep", "OnLateUpdate"};
constexpr int kJoining = -2;  // slot of a component waiting for the pass to end
}  // namespace

// Per-step lists hold shown, started components only: a component's first frame
// always comes before its other steps. A removed entry leaves a hole that is
// closed after the pass, so removal during a pass is safe.
void Engine::Register(Component& component) {
  if (component.started_) {
    JoinSteps(component);
  } else {
    firstFrames_.emplace_back(&component);
  }
}

void Engine::JoinSteps(Component& component) {
  static_assert(Component::kWantsUpdate == kStepFlags[kUpdate] &&
                Component::kWantsPhysicsStep == kStepFlags[kPhysicsStep] &&
                Component::kWantsLateUpdate == kStepFlags[kLateUpdate]);
  for (int kind = 0; kind < 3; ++kind) {
    if (!(component.wants_ & kStepFlags[kind]) || component.slots_[kind] != -1) continue;
    StepList& list = steps_[kind];
    if (list.running) {
      component.slots_[kind] = kJoining;
      list.joining.push_back(&component);
    } else {
      Insert(list, kind, component);
    }
  }
}

void Engine::Compact(StepList& list, int kind) {
  if (!list.dirty) return;
  size_t kept = 0;
  for (Component* component : list.items) {
    if (!component) continue;
    component->slots_[kind] = static_cast<int>(kept);
    list.items[kept++] = component;
  }
  list.items.resize(kept);
  list.dirty = false;
}

// After the last entry of the same or a lower order; shifting renumbers the rest.
// A step that does not run (physics while time is frozen) closes its holes here,
// or objects shown and hidden again and again would grow it without end.
void Engine::Insert(StepList& list, int kind, Component& component) {
  Compact(list, kind);
  int order = component.ExecutionOrder();
  size_t at = list.items.size();
  while (at > 0 && (!list.items[at - 1] || list.items[at - 1]->ExecutionOrder() > order)) --at;
  list.items.insert(list.items.begin() + static_cast<std::ptrdiff_t>(at), &component);
  for (size_t i = at; i < list.items.size(); ++i)
    if (list.items[i]) list.items[i]->slots_[kind] = static_cast<int>(i);
}

void Engine::Unregister(Component& component) {
  for (int kind = 0; kind < 3; ++kind) {
    int slot = component.slots_[kind];
    if (slot == -1) continue;
    StepList& list = steps_[kind];
    if (slot == kJoining) {
      std::erase(list.joining, &component);
    } else {
      list.items[slot] = nullptr;
      list.dirty = true;
    }
    component.slots_[kind] = -1;
  }
}

void Engine::RunStep(StepKind kind) {
  StepList& list = steps_[kind];
  unsigned flag = kStepFlags[kind];
  list.running = true;
  for (size_t i = 0; i < list.items.size(); ++i) {
    Component* component = list.items[i];
    if (!component) continue;
    component->Guarded(kStepNames[kind], [component, kind] {
      switch (kind) {
        case kUpdate: component->OnUpdate(); break;
        case kPhysicsStep: component->OnPhysicsStep(); break;
        case kLateUpdate: component->OnLateUpdate(); break;
      }
    });
    if (!(component->wants_ & flag) && list.items[i] == component) {
      list.items[i] = nullptr;
      component->slots_[kind] = -1;
      list.dirty = true;
    }
  }
  list.running = false;
  Compact(list, kind);
  auto joining = std::move(list.joining);
  list.joining.clear();
  for (Component* component : joining) {
    component->slots_[kind] = -1;
    Insert(list, kind, *component);
  }
}

// In execution order, then in the order the components were shown. Components
// shown during the pass get their first frame in the next one.
void Engine::RunFirstFrames() {
  auto due = std::move(firstFrames_);
  firstFrames_.clear();
  std::stable_sort(due.begin(), due.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    int orderA = a ? a->ExecutionOrder() : 0, orderB = b ? b->ExecutionOrder() : 0;
    return orderA < orderB;
  });
  for (auto& ref : due) {
    Component* component = ref.get();
    // A component hidden before its first frame gets it when shown again.
    if (!component || component->started_ || !component->shown_) continue;
    component->started_ = true;
    component->Guarded("OnFirstFrame", [component] { component->OnFirstFrame(); });
    if (ref && component->shown_) JoinSteps(*component);
  }
}

// Systems are walked by index: a step may start a new one (the first sound
// played from a contact callback starts the audio system).
void Engine::RunPhysicsSteps() {
  float step = time_.FixedDeltaTime();
  if (step <= 0) {
    physicsTime_ = time_.GameTime();
    return;
  }
  constexpr double kEpsilon = 1e-7;
  while (physicsTime_ + step <= time_.GameTime() + kEpsilon) {
    physicsTime_ += step;
    RunStep(kPhysicsStep);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(step);
    step = time_.FixedDeltaTime();
    if (step <= 0) break;
  }
}

void Engine::Frame() {
  Frame(kHeadlessFrame);
}

// The system passes go by index: a service first used inside a pass (tweens
// made by a click) adds its system and joins the pass.
void Engine::Frame(double realDelta) {
  time_.BeginFrame(realDelta);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
  mainThread_->Drain(log_);
  RunFirstFrames();
  RunPhysicsSteps();
  RunStep(kUpdate);
  routines_.ResumeFrameWaits();
  RunStep(kLateUpdate);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  routines_.ResumeEndOfFrameWaits();
  FlushDestroys();
  if (std::exchange(unloadRequested_, false)) resources_->UnloadUnusedAssets();
  prefs_->Commit();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) Frame();
}

void Engine::RunSeconds(double realSeconds) {
  double end = time_.RealTime() + realSeconds - 1e-9;
  while (time_.RealTime() < end && !quitRequested_) Frame();
}

void Engine::FlushDestroys() {
  // Destroy steps may destroy more; keep going until nothing is pending.
  while (!pendingObjects_.empty() || !pendingComponents_.empty()) {
    auto components = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& ref : components)
      if (Component* component = ref.get()) DestroyNow(*component);
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& ref : objects)
      if (GameObject* object = ref.get()) DestroyNow(*object);
  }
}

void Engine::CallDestroyed(GameObject& object) {
  object.destroying_ = true;
  ++sceneVersion_;
  for (auto& component : object.components_) {
    component->destroying_ = true;
    component->StopAllRoutines();
    if (component->created_) component->Guarded("OnDestroy", [&] { component->OnDestroy(); });
  }
  for (size_t i = 0; i < object.children_.size(); ++i) CallDestroyed(*object.children_[i]);
}

void Engine::DestroyNow(GameObject& object) {
  if (object.activeSelf_) object.SetActive(false);  // hide steps, routines stopped
  CallDestroyed(object);
  std::unique_ptr<GameObject> owned = object.Detach();
  owned.reset();
}

void Engine::DestroyNow(Component& component) {
  component.StopAllRoutines();
  component.Hide();
  if (component.created_) component.Guarded("OnDestroy", [&] { component.OnDestroy(); });
  auto& list = component.owner_->components_;
  std::erase_if(list, [&](auto& c) { return c.get() == &component; });
  ++sceneVersion_;
}

}  // namespace engine
