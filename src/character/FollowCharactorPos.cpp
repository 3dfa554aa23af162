/*
 * Finds the character's root body once, at creation, and copies one of its coordinates whenever
 * the object is shown.
 */
#include "character/FollowCharactorPos.h"

#include "character/Charactor.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "game/Level.h"

namespace {
engine::ComponentRegistration<FollowCharactorPos> registration("FollowCharactorPos");
}

void FollowCharactorPos::Describe(engine::FieldList<FollowCharactorPos>& f) {
  f.Field("followBy", &FollowCharactorPos::followBy);
}

// The level must already be current at this moment. If any link from controller to root body is
// missing, charactorRoot stays empty and OnShow leaves the object where it is.
void FollowCharactorPos::OnCreate() {
  GameController* game = GameController::instance.get();
  Level* level = game ? game->currentLevel.get() : nullptr;
  Charactor* charactor = level ? level->charactor.get() : nullptr;
  engine::Rigidbody2D* root = charactor ? charactor->RootRigidbody() : nullptr;
  if (root) charactorRoot = &root->GetTransform();
}

void FollowCharactorPos::OnShow() {
  if (!charactorRoot) return;
  engine::Vector3 root = charactorRoot->Position();
  engine::Vector3 own = GetTransform().Position();
  // With the root at (3, 5) and this object at (1, 2), X gives (3, 2) and Y gives (1, 5); z
  // becomes 0 either way.
  if (followBy == FollowBy::X)
    GetTransform().SetPosition({root.x, own.y, 0});
  else
    GetTransform().SetPosition({own.x, root.y, 0});
}
