/*
 * Moves a component through creation, showing and hiding, and forwards its routines to the
 * engine's scheduler. The created, shown and destroying flags keep repeated calls from running a
 * step twice, and lifecycle callbacks go through Guarded, so a throw is logged and the state
 * change stands.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

Engine& Component::GetEngine() const { return *owner_->GetEngine(); }

int Component::ExecutionOrder() const { return type_ ? type_->executionOrder : 0; }

std::string Component::Describe() const {
  std::string type = type_ ? type_->name : TypeName(typeid(*this));
  return type + " on " + (owner_ ? owner_->Path() : std::string("nothing"));
}

void Component::ReportFailure(const char* stepName, const char* what) const {
  std::string line = Describe() + " failed in " + stepName;
  if (what) line += std::string(": ") + what;
  LogError(line);
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Enabling on an inactive or not yet created object just stores the flag; EnsureShown has to be
  // called again later.
  if (enabled) {
    EnsureShown();
  } else if (shown_) {
    Hide();
  }
}

void Component::EnsureCreated() {
  if (created_ || destroying_) return;
  // Set before the callback, so a nested call returns early and a throwing OnCreate is not
  // retried.
  created_ = true;
  Guarded("OnCreate", [this] { OnCreate(); });
}

void Component::EnsureShown() {
  if (shown_ || !created_ || !enabled_ || destroying_ || !owner_->ActiveInHierarchy()) return;
  shown_ = true;
  // Registered before OnShow, so a component that disables itself there is properly unregistered
  // by Hide.
  owner_->GetEngine()->Register(*this);
  Guarded("OnShow", [this] { OnShow(); });
}

void Component::Hide() {
  if (!shown_) return;
  shown_ = false;
  owner_->GetEngine()->Unregister(*this);
  Guarded("OnHide", [this] { OnHide(); });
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
