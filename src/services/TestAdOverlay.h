#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "outside/TestAdScreen.h"

// The desktop's test ads in the game window: a full-screen card over
// everything that takes all input while it shows, with its format, a
// countdown and a close button, and the banner strip at the bottom. Game
// audio is silent while a card shows. Headless, a card closes by itself when
// its countdown ends (or halfway, unrewarded, when it is to be skipped).
class TestAdOverlay : public engine::Component {
 public:
  engine::Ref<engine::GameObject> cover;
  engine::Ref<engine::Text> formatText, countdownText, noteText, closeLabel;
  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::Text> bannerLabel;

  // The overlay of this run, made from "UI/Ads/TestAdOverlay" on first use.
  static TestAdOverlay* Find(engine::Engine& engine);
  // Whether a full-screen test ad shows now.
  static bool Showing(const engine::Engine& engine);

  // Shown at once; refused while another card shows.
  void Show(const outside::TestAd& ad, outside::TestAdAnswers answers);
  void SetBanner(int id, const std::string& label, bool visible);
  void RemoveBanner(int id);
  void OnClickClose();

  static void Describe(engine::FieldList<TestAdOverlay>& f);

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  struct Pending {
    outside::TestAd ad;
    outside::TestAdAnswers answers;
  };
  void Start(Pending next);
  void Close();
  void ShowNewestBanner();

  std::optional<Pending> current_;
  float elapsed_ = 0;
  bool rewardGiven_ = false;
  struct BannerState {
    std::string label;
    bool visible;
  };
  std::map<int, BannerState> banners_;
};
