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
  void ChangeCharactorHat();
  // The hat step on its own, for a given hat slot and list of hat attachment names.
  void ChangeCharactorHat(std::string_view hatSlotName, const std::vector<std::string>& hatSources);

 protected:
  void OnCreate() override;

 private:
  void PlayRandomAnim(std::string_view prefix);

  engine::Ref<engine::SkeletonComponent> anim;
};
