#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return *owner_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) {
    EnsureShown();
  } else if (shown_) {
    Hide();
  }
}

void Component::EnsureCreated() {
  if (created_ || destroying_) return;
  created_ = true;
  OnCreate();
}

void Component::EnsureShown() {
  if (shown_ || !created_ || !enabled_ || destroying_ || !owner_->ActiveInHierarchy()) return;
  shown_ = true;
  owner_->GetEngine()->Register(*this);
  OnShow();
}

void Component::Hide() {
  if (!shown_) return;
  shown_ = false;
  owner_->GetEngine()->Unregister(*this);
  OnHide();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Engine* engine = owner_->GetEngine();
  if (!engine || !owner_->ActiveInHierarchy()) return {};  // an inactive object runs no routines
  return engine->Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (Engine* engine = owner_->GetEngine()) engine->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (Engine* engine = owner_->GetEngine()) engine->Routines().StopAll(*this);
}

}  // namespace engine
