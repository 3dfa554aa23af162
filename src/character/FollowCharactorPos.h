/*
 * Declares a component that holds a reference to the character's root transform and aligns itself
 * on one axis when shown, with no per-frame tracking.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/resources/ComponentRegistry.h"

// Jumps to the current character's horizontal or vertical position each time
// its object is shown.
class FollowCharactorPos : public engine::Component {
 public:
  // The axis that is copied; the other keeps the object's own value.
  enum class FollowBy { X = 0, Y = 1 };

  // Editor-set.
  FollowBy followBy = FollowBy::X;

  static void Describe(engine::FieldList<FollowCharactorPos>& f);

 protected:
  void OnCreate() override;
  void OnShow() override;

 private:
  engine::Ref<engine::Transform> charactorRoot;
};

// A new FollowBy value needs its name here and a larger array size.
template <>
struct engine::EnumNames<FollowCharactorPos::FollowBy> {
  static constexpr std::array<std::pair<std::string_view, FollowCharactorPos::FollowBy>, 2> values{
      {{"X", FollowCharactorPos::FollowBy::X}, {"Y", FollowCharactorPos::FollowBy::Y}}};
};
