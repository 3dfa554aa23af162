#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/Callback.h"

namespace engine {
class RectTransform;
}

// The one facade through which game code reaches the outside services.
class Bridge : public engine::Component {
 public:
  static Bridge* Instance();

  void ShowInterstitialAd(bool force);
  // OnCompleted runs once, on the main thread, only when the reward is earned.
  virtual void ShowRewardedAd(Callback<> OnCompleted);
  void SendEventLoadLevel(int level);
  void SendEventShowHint(int level);
  void SendEventShowHelp(int level);
  void PrivacyPolicy();
  // Opens the app's store page.
  virtual void OpenRate();
  void ShowCrossAds(engine::RectTransform* container, float scale, float delayShow);
  void HideCrossAds(engine::RectTransform* container);

 protected:
  void OnCreate() override;

 private:
  static engine::Ref<Bridge> instance;
};
