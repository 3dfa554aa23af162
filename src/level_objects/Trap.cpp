/*
 * Turns the first touch on a hazard into a lost level. OnCollision latches isCollision, stops the
 * level's play, then informs the popup, the play events and the game controller. After that it
 * hands the contact point to PlayHitReaction for the animation and effects, and it ends with a
 * sound. The level, controller, popup, effects and sound are null-checked, so a missing one drops
 * its own part and the rest still runs.
 */
#include "level_objects/Trap.h"

#include "audio/LevelSound.h"
#include "character/Charactor.h"
#include "character/RandomAvatar.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/PlayEvents.h"
#include "level_objects/EffectManager.h"
#include "ui/LosePopup.h"
#include "ui/UIController.h"

namespace {
engine::ComponentRegistration<Trap> registration("Trap");

std::string ReactionName(Trap::HitReaction reaction) {
  // A value outside the name table is reported as its number, so 7 becomes the text 7.
  for (const auto& [name, value] : engine::EnumNames<Trap::HitReaction>::values)
    if (value == reaction) return std::string(name);
  return std::to_string(static_cast<int>(reaction));
}
}  // namespace

void Trap::OnCreate() {
  int layer = GetEngine().GetLayers().IndexOf(kLayerName);
  // A negative index means the layer is unknown; the object then keeps the layer it had.
  if (layer >= 0)
    Owner().SetLayer(layer);
  else
    engine::LogError(std::string("There is no layer named ") + kLayerName);
}

void Trap::OnCollision(engine::Vector2 contactPoint) {
  // The flag is set before any other work, so a second body part touching this trap, or a call
  // that leads back here, returns at once.
  if (isCollision) return;
  isCollision = true;
  Level* level = GameController::instance ? GameController::instance->currentLevel.get() : nullptr;
  if (level) level->blockLevel = true;
  GetEngine().GetTime().SetTimeScale(1);
  if (level) {
    level->StopFreezeTime();
    level->DisableLines();
  }
  // The popup is given its centre ahead of DoLose, so the position is in place when the loss is
  // declared.
  if (losePositon && UIController::instance && UIController::instance->losePopup)
    UIController::instance->losePopup->SetLosePos(losePositon.get());
  if (showHideLose) showHideLose->ShowHideObjs();
  PlayEvents::HitReaction(ReactionName(hitReaction));
  if (GameController::instance) GameController::instance->DoLose(false);
  PlayHitReaction(contactPoint);
  if (LevelSound* sound = LevelSound::instance.get()) {
    if (loseSound)
      sound->PlaySound(loseSound);
    else
      sound->PlayLoseDefaultSound();
  }
}

void Trap::PlayHitReaction(engine::Vector2 contactPoint) {
  Level* level = GameController::instance ? GameController::instance->currentLevel.get() : nullptr;
  Charactor* charactor = level ? level->charactor.get() : nullptr;
  RandomAvatar* avatar = charactor ? charactor->avatar.get() : nullptr;
  EffectManager* effects = EffectManager::instance.get();
  switch (hitReaction) {
    case HitReaction::Normal:
      if (avatar) avatar->PlayRandomAnimHeadWithName(normalReaction);
      if (effects) effects->PlayHitFX(contactPoint);
      break;
    case HitReaction::Bomb:
      if (avatar) avatar->PlayRandomAnimHeadWithName(bombReaction);
      // A Bomb trap tagged Fire still plays the head animation but leaves out the boom effect.
      if (effects && !Owner().CompareTag("Fire")) effects->PlayBoomFX(contactPoint);
      break;
    case HitReaction::Electric:
      if (charactor) charactor->PlayElectricFx();
      break;
    // None still plays the normal head animation; it differs from Normal by having no hit effect.
    case HitReaction::None:
      if (avatar) avatar->PlayRandomAnimHeadWithName(normalReaction);
      break;
  }
}
