#include "character/Charactor.h"

#include <string>

#include "audio/SoundManager.h"
#include "character/RandomAvatar.h"
#include "character/ShopLooks.h"
#include "engine/core/Log.h"
#include "game/SectionSettings.h"

namespace {
engine::ComponentRegistration<Charactor> registration("Charactor");

// Water slows every body this much per call.
constexpr float kSinkingDamping = 0.98f;
}  // namespace

void Charactor::Describe(engine::FieldList<Charactor>& f) {
  f.Field("rigidbodies2D", &Charactor::rigidbodies2D)
      .Field("charactorPoseSprs", &Charactor::charactorPoseSprs)
      .Field("avatar", &Charactor::avatar)
      .Field("electriclReaction", &Charactor::electriclReaction)
      .Field("electricFx", &Charactor::electricFx)
      .Field("playerAudio", &Charactor::playerAudio)
      .Field("minForceMagnitude", &Charactor::minForceMagnitude);
}

engine::Rigidbody2D* Charactor::RootRigidbody() const {
  return rigidbodies2D.empty() ? nullptr : rigidbodies2D.front().get();
}

void Charactor::SetKinematic(bool set) {
  for (const auto& body : rigidbodies2D) {
    if (!body) continue;
    if (set) {
      body->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
      body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    } else {
      body->SetConstraints(engine::RigidbodyConstraints2D::None);
      body->SetBodyType(engine::RigidbodyType2D::Dynamic);
    }
  }
}

void Charactor::Sinking(bool sank) {
  if (!sank) return;
  for (const auto& body : rigidbodies2D)
    if (body) body->SetVelocity(body->Velocity() * kSinkingDamping);
}

engine::Vector2 Charactor::GetAverageVelocity() const {
  engine::Rigidbody2D* root = RootRigidbody();
  return root ? root->Velocity() : engine::Vector2{};
}

void Charactor::StartCheck(Line* line) {
  if (check) return;
  check = true;
  minVelocity = GetAverageVelocity();
  (void)line;  // kept once the line branch is merged
  if (avatar) avatar->PlayRandomAnimCollide();
}

void Charactor::OnPhysicsStep() {}

void Charactor::PlayFallingSound() {
  SoundManager* sounds = SoundManager::instance.get();
  if (!sounds || !sounds->SoundEnable() || isPlayedFallingFx) return;
  isPlayedFallingFx = true;
  if (!playerAudio) return;
  playerAudio->clip = sounds->falling;
  playerAudio->Play();
}

void Charactor::PlayElectricFx() {
  if (electricFx) electricFx->SetActive(true);
  if (avatar) avatar->PlayRandomAnimHeadWithName(electriclReaction);
}

void Charactor::ChangeCharactorSkin() {
  if (const ShopLooks* looks = CurrentShopLooks()) ChangeCharactorSkin(looks->skinColors);
}

void Charactor::ChangeCharactorSkin(const std::vector<engine::Color>& skinColors) {
  int skinId = SectionSettings::CurrentSkinID();
  if (skinId < 0 || static_cast<size_t>(skinId) >= skinColors.size()) {
    engine::LogError("Skin " + std::to_string(skinId) + " has no colour in the shop");
    return;
  }
  for (const auto& sprite : charactorPoseSprs)
    if (sprite) sprite->color = skinColors[skinId];
}
