#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Fadable.h"
#include "engine/tween/Tween.h"

namespace engine {

class GameObject;

enum class TweenAnimationType { Move, LocalMove, Scale, Rotate, LocalRotate, Fade };

template <>
struct EnumNames<TweenAnimationType> {
  static constexpr std::array<std::pair<std::string_view, TweenAnimationType>, 6> values{{
      {"Move", TweenAnimationType::Move},
      {"LocalMove", TweenAnimationType::LocalMove},
      {"Scale", TweenAnimationType::Scale},
      {"Rotate", TweenAnimationType::Rotate},
      {"LocalRotate", TweenAnimationType::LocalRotate},
      {"Fade", TweenAnimationType::Fade},
  }};
};

// A tween set up in the editor on its own object. Moves and scales use endValueV3; rotations
// (degrees) and fades (opacity of the object's Fadable part) use endValueFloat. The first
// play takes the start value; every restart goes back to it and plays again, so a relative
// animation does not drift.
class TweenAnimation : public Component {
 public:
  std::string id;
  TweenAnimationType animationType = TweenAnimationType::Move;
  Vector3 endValueV3{};
  float endValueFloat = 0;
  float duration = 1;
  float delay = 0;
  Ease easeType = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool autoPlay = true;
  bool isRelative = false;

  static void Describe(FieldList<TweenAnimation>& f);

  // Restarts every animation with this id on the object; returns how many.
  static int RestartById(GameObject& object, std::string_view id);

  void Restart();
  const Tween& Playing() const { return tween_; }

 protected:
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Fadable* FadeTarget() const;
  bool TakeStart();
  void ShowStart();

  Tween tween_;
  bool hasStart_ = false;
  Vector3 startV3_{};
  float startFloat_ = 0;
};

}  // namespace engine
