#pragma once

#include <exception>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Engine;
class GameObject;
class Transform;
struct ComponentType;

// Behaviour attached to a scene object. The engine calls the lifecycle steps:
//   OnCreate       once, when the object is first active in a live scene
//   OnShow         each time the component becomes active and enabled
//   OnFirstFrame   once, at the start of the frame after it was first shown,
//                  always before its first physics, per-frame and late step
//   OnPhysicsStep  every fixed physics step, before the physics world steps
//   OnUpdate       every frame
//   OnLateUpdate   every frame, after the routines
//   OnHide         each time it stops being active and enabled
//   OnDestroy      once, when destroyed (only if OnCreate ran)
class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& Owner() const { return *owner_; }
  Transform& GetTransform() const;
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const { return shown_; }

  template <class T>
  T* GetComponent() const;

  // Timed routines belong to their component: they stop when it is destroyed
  // or its object is deactivated.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Set by the registry for registered types; used by the loader and cloning.
  const ComponentType* Type() const { return type_; }
  // Lower runs first within each step; the type's order, 0 for unregistered types.
  int ExecutionOrder() const;
  // The owner's path and the type, for log lines about this component.
  std::string Describe() const;
  // Runs a step or callback of this component; a throw is logged with the object's
  // path and not passed on, so one faulty component never ends the frame.
  template <class Step>
  void Guarded(const char* stepName, Step step);

 protected:
  virtual void OnCreate() {}
  virtual void OnShow() {}
  virtual void OnFirstFrame() {}
  // The default per-step bodies tell the engine that nobody listens, so the
  // engine stops calling them for this component.
  virtual void OnPhysicsStep() { wants_ &= ~kWantsPhysicsStep; }
  virtual void OnUpdate() { wants_ &= ~kWantsUpdate; }
  virtual void OnLateUpdate() { wants_ &= ~kWantsLateUpdate; }
  virtual void OnHide() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend struct ComponentType;

  enum : unsigned { kWantsUpdate = 1, kWantsPhysicsStep = 2, kWantsLateUpdate = 4 };

  void EnsureCreated();
  void EnsureShown();
  void Hide();
  void ReportFailure(const char* stepName, const char* what) const;

  GameObject* owner_ = nullptr;
  const ComponentType* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool shown_ = false;
  bool started_ = false;
  bool destroying_ = false;
  unsigned wants_ = kWantsUpdate | kWantsPhysicsStep | kWantsLateUpdate;
  int slots_[3] = {-1, -1, -1};  // places in the engine's per-step lists
};

template <class Step>
void Component::Guarded(const char* stepName, Step step) {
  try {
    step();
  } catch (const std::exception& e) {
    ReportFailure(stepName, e.what());
  } catch (...) {
    ReportFailure(stepName, nullptr);
  }
}

}  // namespace engine
