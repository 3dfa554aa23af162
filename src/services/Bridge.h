#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "game/Callback.h"
#include "outside/MainThreadQueue.h"

namespace engine {
class RectTransform;
}

// The one facade through which game code reaches the outside services.
class Bridge : public engine::Component {
 public:
  // Made on first use when the scene has none. Answers nothing after the
  // bridge was destroyed at quit, and off the main thread.
  static Bridge* Instance();

  // Opens the app's store page.
  virtual void OpenRate();
  void TermsOfService();
  void PrivacyPolicy();

  bool IsAnalyticsReady();
  bool IsAdsReady();
  bool IsRewardedAdReady();
  bool IsInterstitialAdReady();

  void ShowBannerAd();
  void HideBannerAd();
  void ShowInterstitialAd(bool ignoreAdDuration);
  // OnCompleted runs once, on the main thread, only when the reward is earned.
  virtual void ShowRewardedAd(Callback<> OnCompleted);
  void ShowCrossAds(engine::RectTransform* container, float scale, float delayShow);
  void HideCrossAds(engine::RectTransform* container);

  // Held until the analytics service is ready, then sent in the order asked for.
  void SendEventToAnalytics(const std::string& eventName);
  void SendEventLoadLevel(int lv);
  void SendEventShowHint(int lv);
  void SendEventShowHelp(int lv);

  outside::MainThreadQueue ExecuteOnMainThread;
  outside::MainThreadQueue LogEventAnalyticsOnMainThread;

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  void SendLevelEvent(const char* logPrefix, const char* eventPrefix, int lv);
  void Open(const std::string& address, const char* what);
};
