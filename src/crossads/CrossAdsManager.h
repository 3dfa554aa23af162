#pragma once

#include <optional>
#include <string>
#include <vector>

#include "crossads/CrossAdsInfo.h"
#include "crossads/CrossAdsPanel.h"
#include "engine/net/WebRequest.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "game/SingletonServices.h"
#include "outside/MainThreadQueue.h"
#include "outside/RemoteConfig.h"

// The promoted apps of the remote list: their preview videos are downloaded
// once into the data folder, and one panel, moved into whichever screen asks,
// plays one of the cached ones and opens its store page when tapped.
class CrossAdsManager : public SingletonServices<CrossAdsManager> {
 public:
  static constexpr const char* CROSS_ADS_INFO = "CROSS_ADS_INFO";
  static constexpr const char* CROSS_ADS_TOTAL = "CROSS_ADS_TOTAL";

  // Seconds a download may take, and its largest size: editor-set.
  float downloadTimeout = 120;
  float connectTimeout = 15;
  int maxVideoBytes = 32 << 20;

  // item is the remote value of "ad_inhouse": entries "id-videoUrl-gameUrl-gameName" joined by ";".
  void InitCrossAds(const outside::ConfigValue& item);
  void ShowCrossAds(engine::RectTransform* containter, float delay);
  void HideCrossAds();
  // The panel's tap.
  void LoadLinkGame();

  int CrossAdsTotal();
  void SetCrossAdsTotal(int total);

  const std::vector<CrossAdsInfo>& ListCrossAdsInfo() const { return listCrossAdsInfo; }
  CrossAdsPanel* Panel() const { return crossAdsPanel.get(); }
  engine::VideoPlayer* Player() const { return videoPlayer.get(); }
  // The entry shown now, or last chosen.
  const std::optional<CrossAdsInfo>& Input() const { return input; }
  std::string GetCachePath(const CrossAdsInfo& adsInfo);

  outside::MainThreadQueue ExecuteOnMainThread;

  static void Describe(engine::FieldList<CrossAdsManager>& f);

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  std::string VideoCachePath();
  std::optional<CrossAdsInfo> LoadCrossAdsInfo(int index);
  void SaveCrossAdsInfo(const CrossAdsInfo& crossAdsInfo, int index);
  void ParseAndDownload(const std::optional<std::string>& value);
  void DownloadVideo(const CrossAdsInfo& crossAdsInfo, int index);
  void Downloaded(const CrossAdsInfo& crossAdsInfo, int index, engine::WebRequest& request);
  void Reveal();

  engine::Ref<CrossAdsPanel> crossAdsPanel;
  engine::Ref<engine::VideoPlayer> videoPlayer;
  engine::Ref<engine::GameObject> viewFrame;
  engine::Ref<engine::GameObject> objCrossAds;
  engine::Ref<engine::CanvasGroup> viewFrameCanvasGroup;
  engine::Ref<engine::Text> textGameName;
  std::optional<CrossAdsInfo> input;
  std::vector<CrossAdsInfo> listCrossAdsInfo;
  engine::Tween pendingReveal;
};
