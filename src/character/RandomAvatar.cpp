#include "character/RandomAvatar.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/skeleton/SkeletonComponent.h"
#include "engine/skeleton/SkeletonData.h"
#include "shop/ItemShopManager.h"

namespace {
engine::ComponentRegistration<RandomAvatar> registration("RandomAvatar");
}

void RandomAvatar::PlayRandomAnimCollide() {
  PlayRandomAnim("z-drop");
}

void RandomAvatar::PlayRandomAnimHeadWithName(std::string_view name) {
  PlayRandomAnim(name);
}

void RandomAvatar::OnCreate() {
  anim = GetComponent<engine::SkeletonComponent>();
  // The skeleton may come after this component on the object; setting it up now
  // keeps its own creation step from dropping the animation chosen here.
  if (anim && anim->skeletonData && &anim->GetSkeleton().Data() != anim->skeletonData.get())
    anim->SetSkeletonData(anim->skeletonData);
  PlayRandomAnimBe();
}

void RandomAvatar::PlayRandomAnimBe() {
  PlayRandomAnim("be");
}

std::vector<std::string> RandomAvatar::FilterAnimationNames(std::string_view prefix) const {
  std::vector<std::string> names;
  if (!anim) return names;
  for (const engine::Animation& animation : anim->GetAnimationState().Data().Animations())
    if (animation.name.starts_with(prefix)) names.push_back(animation.name);
  return names;
}

void RandomAvatar::ChangeCharactorHat() {
  ItemShopManager* shop = ItemShopManager::instance.get();
  if (!anim || !shop) return;
  anim->GetSkeleton().SetAttachment(shop->hatSlotName, shop->HatAttachment());
}

void RandomAvatar::PlayRandomAnim(std::string_view prefix) {
  std::vector<std::string> names = FilterAnimationNames(prefix);
  if (names.empty()) {
    // Every family the game plays is in the avatar's data; a template without
    // one keeps what it plays rather than picking from nothing.
    engine::LogWarning("Avatar has no animation starting with \"" + std::string(prefix) + "\"");
    return;
  }
  int index = GetEngine().GetRandom().Range(0, static_cast<int>(names.size()));
  anim->GetAnimationState().SetAnimation(0, names[index], true);
}
