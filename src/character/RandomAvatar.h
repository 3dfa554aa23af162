#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {
class SkeletonComponent;
}  // namespace engine

// The character's face: plays a random looping animation of a family picked by
// name prefix, and wears the chosen hat.
class RandomAvatar : public engine::Component {
 public:
  void PlayRandomAnimCollide();
  void PlayRandomAnimHeadWithName(std::string_view name);
  void PlayRandomAnimBe();
  std::vector<std::string> FilterAnimationNames(std::string_view prefix) const;
  // Wears the shop's attachment of the current hat (none for hat 0).
  void ChangeCharactorHat();

 protected:
  void OnCreate() override;

 private:
  void PlayRandomAnim(std::string_view prefix);

  engine::Ref<engine::SkeletonComponent> anim;
};
