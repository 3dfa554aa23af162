#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/Callback.h"

// The root of every level template: runs the play of one level, from the
// frozen start through the strokes to the win or lose sequence.
class Level : public engine::Component {
 public:
  bool isTouchPressed = false;
  bool isBlocking = false;
  bool isTooShort = false;
  engine::Vector2 startPos, endPos;
  bool isSlowing = false;
  std::vector<engine::Ref<engine::GameObject>> traps;
  engine::Ref<engine::Transform> winPos;
  bool isWin = false;
  bool isLose = false;
  float delayWinPopup = 1;
  std::vector<engine::Ref<engine::GameObject>> winHides;
  std::vector<engine::Ref<engine::GameObject>> loseHides;
  int currentHint = 0;
  std::vector<engine::Ref<engine::GameObject>> showHints;
  std::vector<engine::Ref<engine::GameObject>> offHints;
  bool blockLevel = false;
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
  void HideHint();
  void SetUseHandTutorial(bool set);
  void ShowRewardPopup();
  bool IsInSequence() const;
  void DestroyAllTrap();

  bool isFinished() const { return isWin || isLose; }
  bool isNotFinished() const { return !isWin && !isLose; }
  bool IsBlocked() const;

  static void Describe(engine::FieldList<Level>& f);

 private:
  bool hintShowed_ = false;
  bool isShowingHint_ = false;
};
