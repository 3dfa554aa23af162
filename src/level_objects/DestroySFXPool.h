#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/ComponentRegistry.h"

// A pooled effect that plays and goes back to the "DestroySFX" pool a second later.
class DestroySFXPool : public engine::Component {
 public:
  static constexpr const char* kPoolName = "DestroySFX";

  std::vector<engine::Ref<engine::ParticleSystem>> particles;

  static void Describe(engine::FieldList<DestroySFXPool>& f);

  void Active();
};
