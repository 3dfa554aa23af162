/*
 * Watches the released character each frame and closes the level as lost once no body is left in
 * view. OnUpdate filters out the states in which a loss must not count, AllBodiesGone does the
 * geometry, and LoseLevel carries out the ending.
 */
#include "character/OffScreenLose.h"

#include "audio/LevelSound.h"
#include "character/Charactor.h"
#include "character/RandomAvatar.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/PlayEvents.h"

namespace {
engine::ComponentRegistration<OffScreenLose> registration("OffScreenLose");

// The avatar animation of a plain hit.
constexpr const char* kHitReaction = "lose";
}  // namespace

void OffScreenLose::Describe(engine::FieldList<OffScreenLose>& f) {
  f.Field("charactor", &OffScreenLose::charactor).Field("margin", &OffScreenLose::margin);
}

void OffScreenLose::OnFirstFrame() {
  // A character set in the editor takes precedence over the one on this object.
  if (!charactor) charactor = GetComponent<Charactor>();
}

void OffScreenLose::OnUpdate() {
  GameController* game = GameController::instance.get();
  Level* level = game ? game->currentLevel.get() : nullptr;
  // A replaced level's hero lives on to the end of the frame: only the current level's may lose it.
  if (!level || Owner().GetComponentInParent<Level>() != level) return;
  if (level->isWin || level->isLose || level->blockLevel || !charactor) return;
  engine::Rigidbody2D* root = charactor->RootRigidbody();
  // Held still until the first stroke: wherever it hangs, it has not left.
  if (!root || root->IsKinematic()) return;
  if (AllBodiesGone()) LoseLevel();
}

bool OffScreenLose::AllBodiesGone() const {
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!camera) return false;
  engine::Vector2 centre = camera->GetTransform().Position().XY();
  float halfHeight = camera->OrthographicSize();
  float halfWidth = halfHeight * camera->Aspect();
  // Without this flag, a list that is empty or holds only missing bodies would count as gone and
  // lose the level.
  bool any = false;
  for (const auto& body : charactor->rigidbodies2D) {
    if (!body) continue;
    any = true;
    engine::Vector2 p = body->Position() - centre;
    bool gone = p.y < -halfHeight - margin || p.x < -halfWidth - margin || p.x > halfWidth + margin;
    if (!gone) return false;
  }
  return any;
}

// Uses game, level and charactor unchecked, so it must be called only after the tests in OnUpdate.
void OffScreenLose::LoseLevel() {
  GameController* game = GameController::instance.get();
  Level* level = game->currentLevel.get();
  // Closes the level first: the next OnUpdate then returns early, and body contacts no longer
  // decide the outcome.
  level->blockLevel = true;
  level->StopFreezeTime();
  level->DisableLines();
  if (RandomAvatar* avatar = charactor->avatar.get())
    avatar->PlayRandomAnimHeadWithName(kHitReaction);
  PlayEvents::HitReaction("Normal");
  game->DoLose(false);
  if (LevelSound* sound = LevelSound::instance.get()) sound->PlayLoseDefaultSound();
}
