/*
 * Runs the course of the game: it loads a level, accepts its win or loss once, and moves the
 * stored progress on. Level ids count from 1 while the levels list counts from 0, so level n is
 * levels[n - 1]. LoadLevel sets the state to Play and DoWin or DoLose set it to Menu, which blocks
 * a second result until another level loads. NextLevelData only chooses the next id and updates
 * SectionSettings; NextLevel then loads that id.
 */
#include "game/GameController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Instantiate.h"
#include "engine/resources/Template.h"
#include "engine/ui/Text.h"
#include "game/EventDispacher.h"
#include "game/EventName.h"
#include "game/Level.h"
#include "game/SectionSettings.h"
#include "game/SpritePrefetch.h"
#include "game/TaskUtil.h"
#include "services/Bridge.h"
#include "shop/ShopPopup.h"
#include "ui/GamePlay.h"
#include "ui/ImageCapturing.h"
#include "ui/LosePopup.h"
#include "ui/UIController.h"
#include "ui/WinPopup.h"

engine::Ref<GameController> GameController::instance;

namespace {
engine::ComponentRegistration<GameController> registration("GameController");

// Scene references may be unset; those are skipped.
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void GameController::Describe(engine::FieldList<GameController>& f) {
  f.Field("levelParent", &GameController::levelParent)
      .Field("canvasScaler", &GameController::canvasScaler)
      .Field("captureCanvasScaler", &GameController::captureCanvasScaler)
      .Field("imageCapturing", &GameController::imageCapturing)
      .Field("WinOffsetY", &GameController::WinOffsetY)
      .Field("LoseOffsetY", &GameController::LoseOffsetY)
      .Field("unlockAllLevel", &GameController::unlockAllLevel);
}

void GameController::OnCreate() {
  instance = this;
  GetEngine().Service<engine::Input>().SetMultiTouchEnabled(false);
  // Must come before the current level is read, because unlockAllLevel rewrites the stored one.
  InitLevel();
  currentLevelID = SectionSettings::CurrentLevel();
}

void GameController::InitLevel() {
  levels.clear();
  int total = SectionSettings::TotalLevel();
  if (unlockAllLevel) {
    SectionSettings::SetLastLevel(total);
    SectionSettings::SetCurrentLevel(total);
  }
  levels.reserve(total);
  for (int i = 0; i < total; ++i) {
    LevelData data(i);
    if (unlockAllLevel) data.SetState(LevelState::Pass);
    levels.push_back(data);
  }
  if (unlockAllLevel || !SectionSettings::FirstOpen()) return;
  // The first-open key can be missing from a store that holds progress: keep every stored state.
  for (size_t i = 0; i < levels.size(); ++i)
    if (!levels[i].IsStored())
      levels[i].SetState(i == 0 ? LevelState::Processing : LevelState::Lock);
}

void GameController::OnFirstFrame() {
  StartRoutine(PrefetchSprites(GetEngine(), "Sprites"));
  fixedDeltaTime_ = GetEngine().GetTime().FixedDeltaTime();
  currentLevelID = SectionSettings::CurrentLevel();
  float aspect = CurrentScreenAspect();
  if (UIController* ui = UIController::instance.get(); ui && ui->layoutGroup) {
    engine::Transform& layout = ui->layoutGroup->GetTransform();
    engine::Vector3 p = layout.LocalPosition();
    // The aspect is already rounded to two decimals: 0.4615 becomes 0.46 and moves the layout by
    // 100, while 0.5625 becomes 0.56 and moves it by 50.
    p.y += aspect <= 0.47f ? 100.0f : 50.0f;
    layout.SetLocalPosition(p);
  }
  // The exact comparison works because of the rounding: 0.496 becomes exactly 0.5 and leaves both
  // scalers as they are.
  if (aspect != 0.5f) {
    float match = aspect < 0.5f ? 0.0f : 1.0f;
    for (auto* scaler : {canvasScaler.get(), captureCanvasScaler.get()})
      if (scaler) scaler->matchWidthOrHeight = match;
  }
}

float GameController::CurrentScreenAspect() const {
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  // Without a main camera the aspect counts as 1, which gives the smaller layout shift and a match
  // of 1.
  return Round(camera ? camera->Aspect() : 1.0f, 2);
}

float GameController::Round(float value, int digits) {
  float p = std::pow(10.0f, static_cast<float>(digits));
  float s = value * p;
  double whole = 0;
  double fraction = std::modf(static_cast<double>(s), &whole);
  bool wholeIsEven = std::fmod(whole, 2.0) == 0;
  double result;
  if (s >= 0) {
    result = fraction != 0.5 ? std::floor(s + 0.5) : (wholeIsEven ? whole : whole + 1);
  } else {
    result = fraction != -0.5 ? std::ceil(s - 0.5) : (wholeIsEven ? whole : whole - 1);
  }
  return static_cast<float>(result) / p;
}

void GameController::LoadLevel(int id) {
  int total = SectionSettings::TotalLevel();
  // Ids outside the range are pulled in: with 50 levels, 0 loads level 1 and 51 loads level 50.
  int n = id <= 0 ? 1 : id > total ? total : id;
  UIController* ui = UIController::instance.get();
  if (ui && ui->gamePlay && ui->gamePlay->levelName) ui->gamePlay->levelName->text = "Level " + std::to_string(n);
  currentState = State::Play;
  // Clears currentLevel first, so if the load below fails it stays null and CanEndLevel refuses
  // any result.
  DestroyLevel();

  std::string name = LevelPath + std::to_string(n);
  if (auto level = GetEngine().GetResources().Load<engine::Template>(name)) {
    engine::GameObject* parent = levelParent ? &levelParent->Owner() : nullptr;
    currentLevelObject = engine::Instantiate(*level, parent);
    currentLevel = currentLevelObject ? currentLevelObject->GetComponent<Level>() : nullptr;
  } else {
    engine::LogError("Level template missing or broken: " + name);
  }
  currentLevelID = n;

  // The first two levels teach the game: the hint and the hand tutorial start by themselves, so
  // the hint object is hidden.
  if (n <= 2) {
    if (ui) SetShown(ui->hintObj, false);
    if (ui && ui->gamePlay) SetShown(ui->gamePlay->btnSkip, false);
    if (currentLevel) {
      currentLevel->ShowHint();
      currentLevel->SetUseHandTutorial(true);
    }
  } else {
    if (currentLevel) currentLevel->SetUseHandTutorial(false);
    if (ui) {
      SetShown(ui->hintObj, true);
      SetShown(ui->helpObj, true);
    }
  }
  if (ui) SetShown(ui->skipObj, true);
}

void GameController::DestroyLevel() {
  if (currentLevelObject) GetEngine().Destroy(currentLevelObject.get());
  // Cleared before the unload, so the controller no longer points at the old level.
  currentLevel = nullptr;
  currentLevelObject = nullptr;
  GetEngine().UnloadUnusedAssets();
}

// Call this before NextLevel to move on; without it NextLevel loads the same level again.
void GameController::NextLevelData() {
  int total = SectionSettings::TotalLevel();
  int c = std::clamp(currentLevelID, 1, total);
  // A level opened through an ad lies outside the normal order, so play returns to the furthest
  // level reached and no state changes.
  if (levels[c - 1].State() == LevelState::UnlockByAds) {
    currentLevelID = SectionSettings::LastLevel();
    SectionSettings::SetCurrentLevel(SectionSettings::LastLevel());
    return;
  }
  // Progress grows only at the furthest level. With 10 levels and c and LastLevel both 4, level 4
  // becomes Pass, a locked level 5 becomes Processing and LastLevel becomes 5. At level 10 the
  // index is clamped back to level 10 itself, which is already Pass, and LastLevel stays 10.
  if (c == SectionSettings::LastLevel()) {
    levels[c - 1].SetState(LevelState::Pass);
    int k = std::clamp(c, 0, total - 1);
    if (levels[k].State() == LevelState::Lock) levels[k].SetState(LevelState::Processing);
    SectionSettings::SetLastLevel(std::clamp(SectionSettings::LastLevel() + 1, 0, total));
  }
  currentLevelID = std::clamp(c + 1, 0, total);
  SectionSettings::SetCurrentLevel(currentLevelID);
  // Reached in the normal order, such a level becomes an ordinary one; otherwise finishing it
  // would take the early return above.
  if (levels[currentLevelID - 1].State() == LevelState::UnlockByAds)
    levels[currentLevelID - 1].SetState(LevelState::Processing);
}

bool GameController::CanEndLevel() const {
  return currentLevel && currentState != State::Menu && currentLevel->isNotFinished();
}

void GameController::DoWin() {
  if (!CanEndLevel()) return;
  // Set before Win runs, so a collision or event that reports another result meanwhile is refused
  // by CanEndLevel.
  currentState = State::Menu;
  currentLevel->HideHint();
  // The callback looks up the popup and the bridge when it runs, not now, and tolerates either
  // being absent.
  currentLevel->Win([] {
    if (UIController* ui = UIController::instance.get(); ui && ui->winPopup) ui->winPopup->OnOpen();
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowInterstitialAd(false);
  });
  // Listeners run right here, whether or not the callback given to Win has run yet.
  EventDispacher<>::Dispatch(EventName::DoWin);
}

// Mirrors DoWin but sends no event, and stored progress stays untouched.
void GameController::DoLose(bool /*byDefault: accepted from the hazard, changes nothing*/) {
  if (!CanEndLevel()) return;
  currentState = State::Menu;
  currentLevel->HideHint();
  currentLevel->Lose([] {
    if (UIController* ui = UIController::instance.get(); ui && ui->losePopup) ui->losePopup->OnOpen();
    if (Bridge* bridge = Bridge::Instance()) bridge->ShowInterstitialAd(false);
  });
}

void GameController::NextLevel() {
  LoadLevel(currentLevelID);
  // LoadLevel has written the clamped id back, so the event names the level actually requested.
  if (Bridge* bridge = Bridge::Instance()) bridge->SendEventLoadLevel(currentLevelID);
  ShowRewardPopup();
}

void GameController::ShowRewardPopup() {
  UIController* ui = UIController::instance.get();
  // With nothing left to unlock in the shop there is no reward to offer.
  if (!currentLevel || !ui || !ui->shopPopup || ui->shopPopup->GetItemsNotUnlocked().empty())
    return;
  TaskUtil::Delay(this, [this] {
    // Checked again because the level may have been destroyed during the half second.
    if (currentLevel) currentLevel->ShowRewardPopup();
  }, 0.5f);
}

void GameController::CapturePose2WhenWin() {
  if (!imageCapturing) return;
  const engine::Engine& engine = GetEngine();
  // The rectangle starts at the origin and spans the whole screen.
  imageCapturing->TakeLevelScreenshot(
      {0, 0, static_cast<float>(engine.ScreenWidth()), static_cast<float>(engine.ScreenHeight())});
}
