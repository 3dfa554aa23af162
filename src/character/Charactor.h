#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ComponentRegistry.h"

class Line;
class RandomAvatar;

// The ragdoll as a whole: holds it still until the first stroke, dresses it,
// damps it in water and throws it off a springy line with an impulse that
// grows with how far the line bent.
class Charactor : public engine::Component {
 public:
  // Editor-set.
  std::vector<engine::Ref<engine::Rigidbody2D>> rigidbodies2D;  // the first is the root body
  std::vector<engine::Ref<engine::SpriteRenderer>> charactorPoseSprs;
  engine::Ref<RandomAvatar> avatar;
  std::string electriclReaction = "dien";

  engine::Vector2 minVelocity;
  engine::Vector2 reflectedDirection;
  engine::Ref<Line> currentLine;
  bool check = false;
  // The root has moved into the line since the contact began.
  bool hasSunk = false;

  // Editor-set.
  engine::Ref<engine::GameObject> electricFx;
  engine::Ref<engine::AudioSource> playerAudio;
  float minForceMagnitude = 0.1f;

  bool isPlayedFallingFx = false;

  static void Describe(engine::FieldList<Charactor>& f);

  engine::Rigidbody2D* RootRigidbody() const;

  void SetKinematic(bool set);
  void Sinking(bool sank);
  engine::Vector2 GetAverageVelocity() const;
  void StartCheck(Line* line);
  void PlayFallingSound();
  void PlayElectricFx();
  // Tints the body with the shop's colour of the current skin.
  void ChangeCharactorSkin();

 protected:
  void OnPhysicsStep() override;

 private:
  void ResumeTime();
};
