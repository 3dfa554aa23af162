#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"
#include "level_objects/ShowHide.h"

// A hazard: a touch loses the level with a hit reaction, once per level.
class Trap : public engine::Component {
 public:
  enum class HitReaction : int32_t { Normal = 0, Bomb = 1, Electric = 2, None = 3 };

  static constexpr const char* kLayerName = "Trap";

  engine::Ref<ShowHide> showHideLose;
  engine::Ref<engine::Transform> losePositon;  // where the lose popup's zoom centres
  HitReaction hitReaction = HitReaction::Normal;
  std::shared_ptr<engine::AudioClip> loseSound;  // instead of the default lose sound

  static void Describe(engine::FieldList<Trap>& f) { DescribeBase(f); }
  // The fields every hazard shares, for the Describe of hazards built on this one.
  template <class T>
  static void DescribeBase(engine::FieldList<T>& f) {
    f.Field("showHideLose", static_cast<engine::Ref<ShowHide> T::*>(&Trap::showHideLose))
        .Field("losePositon", static_cast<engine::Ref<engine::Transform> T::*>(&Trap::losePositon))
        .Field("hitReaction", static_cast<HitReaction T::*>(&Trap::hitReaction))
        .Field("loseSound", static_cast<std::shared_ptr<engine::AudioClip> T::*>(&Trap::loseSound));
  }

  // Called by the character's body parts once they have blocked the level.
  void OnCollision(engine::Vector2 contactPoint);
  bool IsCollision() const { return isCollision; }

 protected:
  void OnCreate() override;

 private:
  void PlayHitReaction(engine::Vector2 contactPoint);

  std::string normalReaction = "lose";
  std::string bombReaction = "boom";
  bool isCollision = false;
};

namespace engine {
template <>
struct EnumNames<::Trap::HitReaction> {
  static constexpr std::array<std::pair<std::string_view, ::Trap::HitReaction>, 4> values{{
      {"Normal", ::Trap::HitReaction::Normal},
      {"Bomb", ::Trap::HitReaction::Bomb},
      {"Electric", ::Trap::HitReaction::Electric},
      {"None", ::Trap::HitReaction::None},
  }};
};
}  // namespace engine
