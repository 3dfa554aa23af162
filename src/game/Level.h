/*
 * Holds the state of one level in play: the parts named by its template, the stroke being drawn,
 * the hints and the flags that end play. OnPress, OnDrag and OnRelease pass the stroke along
 * through startPos, endPos and the three touch flags, and IsBlocked combines the end flags with
 * the UI state to decide whether strokes are taken.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Template.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/Callback.h"

class InputManager;
class LevelSound;
class Charactor;
class LineDrawer;
class Line;
class ArrowManager;
class TargetOfArrow;
class Target;
class Hint;

// The root of every level template: runs the play of one level, from the
// frozen start through the strokes to the win or lose sequence.
class Level : public engine::Component {
 public:
  engine::Ref<InputManager> inputManager;
  engine::Ref<LevelSound> levelSound;
  bool isTouchPressed = false;
  // The stroke began on a layer in cantDrawOverLayerMask.
  bool isBlocking = false;
  // Starts true on each press and follows the last drag that was not barred.
  bool isTooShort = false;
  engine::Ref<Charactor> charactor;
  std::vector<engine::Ref<engine::SkeletonAnimation>> mainCharAnims;
  engine::Ref<LineDrawer> lineDrawer;
  std::shared_ptr<engine::Template> lineTemplate;
  engine::LayerMask cantDrawOverLayerMask;
  std::vector<engine::Ref<Line>> lines;
  // endPos is the last accepted point, not always the pointer's position.
  engine::Vector2 startPos, endPos;
  // True from FreezeTime to StopFreezeTime.
  bool isSlowing = false;
  std::shared_ptr<engine::Template> arrowManagerTemplate;
  engine::Ref<ArrowManager> arrowManager;
  std::vector<engine::Ref<TargetOfArrow>> targets;
  std::vector<engine::Ref<engine::GameObject>> traps;
  engine::Ref<engine::Transform> winPos;
  engine::Ref<Target> targetWin;
  bool isWin = false;
  bool isLose = false;
  // Seconds from the win to its callback.
  float delayWinPopup = 1;
  std::vector<engine::Ref<engine::GameObject>> winHides;
  std::vector<engine::Ref<engine::GameObject>> loseHides;
  std::vector<engine::Ref<Hint>> hints;
  // Index into hints; -1 after NextHint on an empty list.
  int currentHint = 0;
  std::vector<engine::Ref<engine::GameObject>> showHints;
  std::vector<engine::Ref<engine::GameObject>> offHints;
  // Extra lock on strokes, cleared in the first frame.
  bool blockLevel = false;
  // Colliders found in the first frame, switched off when the level ends.
  std::vector<engine::Ref<engine::Collider2D>> listCollider2D;
  // First term and step of the level ids that offer a reward popup.
  int a1 = 3;
  int d = 5;
  bool checkoutSelect = false;

  bool hintShowed() const { return hintShowed_; }
  bool isShowingHint() const { return isShowingHint_; }
  void SetIsShowingHint(bool value) { isShowingHint_ = value; }

  void FreezeTime();
  void StopFreezeTime();
  void Win(Callback<> callback);
  void Lose(Callback<> callback);
  void IgnoreThisLevel();
  void ShowHint();
  void NextHint();
  void HideHint();
  void SetUseHandTutorial(bool set);
  void ShowRewardPopup();
  bool IsInSequence() const;
  void ChangeMainCharactorSkin();
  void ChangeMainCharactorHat();
  void DisableLines();
  void DestroyAllTrap();
  void OnSkipLevel();

  bool isFinished() const { return isWin || isLose; }
  bool isNotFinished() const { return !isWin && !isLose; }
  bool IsBlocked() const;

  static void Describe(engine::FieldList<Level>& f);

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  void OnPress(engine::Vector2 p);
  void OnDrag(engine::Vector2 p);
  void OnRelease();
  Line* BuildLine();  // null when the stroke's line cannot be made
  void HideArrows();
  engine::Routine ShowTimedHint(float after, int released);

  // The current step is on screen; cleared whenever hints are hidden.
  bool hintShowed_ = false;
  // Hints are in use for this level; hiding a step does not clear it.
  bool isShowingHint_ = false;
  int released_ = 0;  // strokes that let time run again
};
