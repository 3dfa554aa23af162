#include "character/Charactor.h"

#include <string>

#include "audio/SoundManager.h"
#include "character/RandomAvatar.h"
#include "engine/core/Log.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/PlayEvents.h"
#include "game/SectionSettings.h"
#include "lines/Line.h"
#include "shop/ItemShopManager.h"

namespace {
engine::ComponentRegistration<Charactor> registration("Charactor");

// Water slows every body this much per call.
constexpr float kSinkingDamping = 0.98f;
// A shorter bounce direction counts as none.
constexpr float kMinDirectionSqr = 1e-10f;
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
  currentLine = line;
  if (avatar) avatar->PlayRandomAnimCollide();
  if (line && line->stopSlowMotion) ResumeTime();
}

// The root's speed is a poor sign of rising: a limb swinging on its hinge or
// a slide along the line speeds it up while it still sinks, which ended the
// contact early on a shallow sag. What counts is its motion across the line.
void Charactor::OnPhysicsStep() {
  if (!check) return;
  engine::Vector2 v = GetAverageVelocity();
  // A hidden line has nothing left to push with.
  Line* line = currentLine.get();
  if (line && !line->Owner().ActiveInHierarchy()) line = nullptr;
  reflectedDirection = line ? line->GetNormalVector() : engine::Vector2{};
  bool hasDirection = reflectedDirection.SqrMagnitude() >= kMinDirectionSqr;
  float acrossLine = hasDirection ? engine::Vector2::Dot(v, reflectedDirection.Normalized()) : 0;
  // Still sinking into the line: remember the slowest moment.
  if (line && hasDirection && acrossLine <= 0) {
    minVelocity = v;
    hasSunk = true;
    return;
  }
  // A touch that starts while the hero is already leaving the line is no landing.
  if (line && hasDirection && hasSunk) {
    float f = line->GetMaxDeformDist();
    if (f > minForceMagnitude) {
      float magnitude = 2 * f + 2;
      engine::Vector2 impulse = reflectedDirection.Normalized() * magnitude;
      for (const auto& body : rigidbodies2D)
        if (body) body->AddForce(impulse, engine::ForceMode2D::Impulse);
      PlayEvents::Bounce(magnitude);
    }
  }
  currentLine = nullptr;
  reflectedDirection = {};
  hasSunk = false;
  check = false;
}

void Charactor::ResumeTime() {
  GameController* game = GameController::instance.get();
  if (game && game->currentLevel) game->currentLevel->StopFreezeTime();
}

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
  ItemShopManager* shop = ItemShopManager::instance.get();
  if (!shop) return;
  engine::Color color = shop->SkinColor();
  for (const auto& sprite : charactorPoseSprs)
    if (sprite) sprite->color = color;
}
