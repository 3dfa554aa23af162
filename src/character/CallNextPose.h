#pragma once

#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class SkeletonComponent;
struct AnimationStateEvent;
}  // namespace engine

// Switches from one pose to the next, on the animation event "end" or after a
// wait of real time.
class CallNextPose : public engine::Component {
 public:
  enum class CallType { EndAnim = 0, Wait2Sec = 1 };

  // Editor-set.
  CallType callType = CallType::EndAnim;
  std::vector<engine::Ref<engine::GameObject>> pose1;  // shown now
  std::vector<engine::Ref<engine::GameObject>> pose2;  // shown by the switch
  float waitTime = 2;

  static void Describe(engine::FieldList<CallNextPose>& f);

  void ShowHide();

 protected:
  void OnFirstFrame() override;

 private:
  void OnEvent(const engine::AnimationStateEvent& event);
  void Switch();

  engine::Ref<engine::SkeletonComponent> anim;
};

template <>
struct engine::EnumNames<CallNextPose::CallType> {
  static constexpr std::array<std::pair<std::string_view, CallNextPose::CallType>, 2> values{
      {{"EndAnim", CallNextPose::CallType::EndAnim},
       {"Wait2Sec", CallNextPose::CallType::Wait2Sec}}};
};
