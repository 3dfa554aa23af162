/*
 * Begins in the on state and flips when something tagged Player enters the trigger. The first
 * touch changes the picture and deactivates the trap; a later touch reverses both only if
 * enable_On_Off is set, otherwise the switch stays off.
 */
#include "level_objects/FeatureSwich.h"

#include "engine/physics/Collider2D.h"

namespace {
engine::ComponentRegistration<FeatureSwich> registration("FeatureSwich");
}  // namespace

void FeatureSwich::Describe(engine::FieldList<FeatureSwich>& f) {
  f.Field("renderer_On", &FeatureSwich::renderer_On)
      .Field("renderer_Off", &FeatureSwich::renderer_Off)
      .Field("enable_On_Off", &FeatureSwich::enable_On_Off)
      .Field("trap", &FeatureSwich::trap);
}

void FeatureSwich::OnFirstFrame() {
  // Only the picture is set here; the trap keeps whatever active state it already has.
  SetLook(true);
  state_On = true;
}

void FeatureSwich::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!other.Owner().CompareTag("Player")) return;
  if (state_On) {
    SetLook(false);
    if (trap) trap->SetActive(false);
    state_On = false;
  } else if (enable_On_Off) {
    SetLook(true);
    if (trap) trap->SetActive(true);
    state_On = true;
  }
}

void FeatureSwich::SetLook(bool on) {
  if (renderer_On) renderer_On->Owner().SetActive(on);
  if (renderer_Off) renderer_Off->Owner().SetActive(!on);
}
