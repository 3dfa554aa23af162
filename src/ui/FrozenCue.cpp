/*
 * Pulses the hero's glow and toggles the prompt from one condition, Waiting, tested on each
 * update. Show applies both, and OnHide uses it to switch them off.
 */
#include "ui/FrozenCue.h"

#include <cmath>
#include <numbers>

#include "character/Charactor.h"
#include "engine/core/Engine.h"
#include "game/GameController.h"
#include "game/Level.h"

namespace {
engine::ComponentRegistration<FrozenCue> registration("FrozenCue");

Level* CurrentLevel() {
  GameController* game = GameController::instance.get();
  return game ? game->currentLevel.get() : nullptr;
}
}  // namespace

void FrozenCue::Describe(engine::FieldList<FrozenCue>& f) {
  f.Field("prompt", &FrozenCue::prompt)
      .Field("promptLevels", &FrozenCue::promptLevels)
      .Field("period", &FrozenCue::period)
      .Field("maxAlpha", &FrozenCue::maxAlpha);
}

bool FrozenCue::Waiting() {
  Level* level = CurrentLevel();
  return level && level->isSlowing && !level->isTouchPressed && !level->IsBlocked();
}

void FrozenCue::OnUpdate() {
  Show(Waiting());
}

void FrozenCue::OnHide() {
  Show(false);
}

void FrozenCue::Show(bool waiting) {
  if (engine::SpriteRenderer* glow = Glow()) {
    float phase = 0;
    // Without a positive period the phase stays 0, which avoids a division by zero and leaves a
    // steady dim glow.
    if (waiting && period > 0) {
      double t = GetEngine().GetTime().RealTime() / period;
      // Runs smoothly from 0 to 1 and back: with a period of 1.2 the phase is 0 at the start and 1
      // at 0.6 s.
      phase = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * t));
    }
    // The waiting glow never goes out fully: with maxAlpha 0.8 it swings between 0.28 and 0.8.
    glow->color.a = waiting ? maxAlpha * (0.35f + 0.65f * phase) : 0;
  }
  if (prompt) {
    GameController* game = GameController::instance.get();
    bool early = game && game->currentLevelID <= promptLevels;
    prompt->SetActive(waiting && early);
  }
}

// Looked up on each call, so a new level's character is picked up without any notice; null when a
// link of the chain is absent.
engine::SpriteRenderer* FrozenCue::Glow() const {
  Level* level = CurrentLevel();
  Charactor* charactor = level ? level->charactor.get() : nullptr;
  if (!charactor) return nullptr;
  engine::Transform* glow = charactor->Owner().GetTransform().Find(kGlowPath);
  return glow ? glow->Owner().GetComponent<engine::SpriteRenderer>() : nullptr;
}
