#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"
#include "level_objects/PoolOptions.h"

// Pre-made copies of templates, handed out and taken back instead of being
// created and destroyed in play. Registers itself under its object's name.
class Pool : public engine::Component {
 public:
  std::vector<PoolOptions> _PoolOptions;

  static void Describe(engine::FieldList<Pool>& f);

  // Rotations are degrees about z. Each returns nothing when no entry holds the template.
  engine::GameObject* Spawn(std::string_view templateName, engine::Vector3 pos, float ros);
  engine::GameObject* Spawn(const engine::Template& template_, engine::Vector3 pos, float ros);
  engine::GameObject* SpawnLocal(const engine::Template& template_, engine::Vector3 localPos,
                                 float localRos, engine::Transform& parent);
  void DeSpawn(engine::GameObject& obj);
  void DeActiveAll();

 protected:
  void OnCreate() override;

 private:
  PoolOptions* Find(std::string_view templateName);
  PoolOptions* Find(const engine::Template& template_);
};
