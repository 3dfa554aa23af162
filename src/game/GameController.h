#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "game/LevelData.h"

class Level;
class ImageCapturing;

// Owns the table of levels and the loaded level: loads and destroys level
// templates, advances progress, and routes a win or a loss to the level's end
// sequence and then to its popup.
class GameController : public engine::Component {
 public:
  enum class State : int32_t { Menu = 0, Play = 1 };

  static engine::Ref<GameController> instance;
  static constexpr const char* LevelPath = "Levels/Level_";

  State currentState = State::Menu;
  engine::Ref<Level> currentLevel;
  engine::Ref<engine::GameObject> currentLevelObject;
  engine::Ref<engine::Transform> levelParent;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  engine::Ref<engine::CanvasScaler> captureCanvasScaler;
  int currentLevelID = 0;
  engine::Ref<ImageCapturing> imageCapturing;
  std::vector<LevelData> levels;
  float WinOffsetY = 0;
  float LoseOffsetY = 0;
  bool unlockAllLevel = false;

  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float value) { fixedDeltaTime_ = value; }

  void InitLevel();
  void LoadLevel(int id);
  void DestroyLevel();
  void NextLevelData();
  void DoWin();
  void DoLose(bool byDefault);
  void NextLevel();
  void ShowRewardPopup();
  void CapturePose2WhenWin();
  float CurrentScreenAspect() const;
  // Rounds half to even at `digits` decimals, in single precision.
  static float Round(float value, int digits);

  static void Describe(engine::FieldList<GameController>& f);

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  bool CanEndLevel() const;

  float fixedDeltaTime_ = 0;
};
