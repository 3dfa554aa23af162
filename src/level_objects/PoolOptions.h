#pragma once

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/resources/FieldTraits.h"
#include "engine/resources/Template.h"

// One pooled template of a Pool: its handed-out and parked copies.
struct PoolOptions {
  std::vector<engine::Ref<engine::GameObject>> active;  // in hand-out order
  std::shared_ptr<engine::Template> template_;          // "template" in data
  int count = 1;                                        // copies made in advance
  engine::Ref<engine::Transform> _Container;

  // The name copies get and spawning by name looks for.
  const std::string& TemplateName() const;
  const std::vector<engine::Ref<engine::GameObject>>& Inactive() const { return inactive; }

  void Init(engine::Transform& parent);
  engine::GameObject* Active(engine::Vector3 pos, float ros);
  engine::GameObject* ActiveLocal(engine::Vector3 localPos, float localRos,
                                  engine::Transform& parent);
  void Deactive(engine::GameObject& obj);
  void DeactiveAll();

 private:
  engine::GameObject* NewCopy(engine::Vector3 pos, float ros);

  std::vector<engine::Ref<engine::GameObject>> inactive;  // front is reused first
};

namespace engine {
template <>
struct FieldTraits<PoolOptions> {
  static void Read(const nlohmann::json& v, PoolOptions& out, LoadContext& context);
  static void Remap(PoolOptions&, const CloneMap&) {}
};
}  // namespace engine
