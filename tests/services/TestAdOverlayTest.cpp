#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "services/TestAdOverlay.h"
#include "support/TestEngine.h"

namespace {

// A full-screen button under the overlay stands for the game.
struct TestAdOverlayTest : ::testing::Test {
  test::TestEngine engine;
  int gameClicks = 0, shown = 0, rewarded = 0, closed = 0;
  std::vector<std::string> failed;
  // Found in the constructor, not created here; the first test asserts that the search gives a
  // result.
  TestAdOverlay* overlay = nullptr;

  TestAdOverlayTest() {
    engine::GameObject* canvas = engine->CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    engine::GameObject* game = engine->CreateGameObject("Game", canvas);
    auto* rect = game->AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the button over the whole canvas, so
    // it lies under the tapped point.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    game->AddComponent<engine::UiImage>();
    game->AddComponent<engine::Button>()->onClick.AddListener([this] { ++gameClicks; });
    overlay = TestAdOverlay::Find(*engine);
    // One frame lets the new objects start and be laid out before a test taps or shows anything.
    engine->Frame();
  }
  // The parameter hides the counter of the same name, which is why the reward callback has to
  // write this->rewarded.
  void Show(float seconds, bool rewarded, bool closeBeforeReward = false) {
    overlay->Show({"Rewarded", seconds, 0, rewarded, closeBeforeReward},
                  {[this] { ++shown; }, [this] { ++this->rewarded; }, [this] { ++closed; },
                   [this](const std::string& reason) { failed.push_back(reason); }});
  }
  void TapCentre() {
    engine::Vector2 centre{engine->ScreenWidth() / 2.0f, engine->ScreenHeight() / 2.0f};
    auto& input = engine->Service<engine::Input>();
    // Press and release hit the same point, 300 units from the centre in y, in separate frames, so
    // that the button sees a full click.
    input.InjectPointer(engine::InputEvent::Kind::PointerDown, centre + engine::Vector2{0, 300});
    engine->Frame();
    input.InjectPointer(engine::InputEvent::Kind::PointerUp, centre + engine::Vector2{0, 300});
    engine->Frame();
  }
  bool Muted() { return engine->Service<engine::Audio>().Muted(); }
};

// Taps before, during and after the card show that input is blocked just while it is up. The
// countdown is 2 seconds: after 1 there is no reward yet, and after 1 + 1.1 = 2.1 it has been paid
// once and the card is gone.
TEST_F(TestAdOverlayTest, ACardTakesAllInputMutesTheGameAndPaysAtTheEndOfItsCountdown) {
  ASSERT_NE(overlay, nullptr);
  TapCentre();
  ASSERT_EQ(gameClicks, 1) << "the game takes taps while no ad shows";
  Show(2, true);
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(TestAdOverlay::Showing(*engine));
  EXPECT_TRUE(Muted());
  TapCentre();
  EXPECT_EQ(gameClicks, 1) << "the card covers the game";
  engine->RunSeconds(1);
  EXPECT_EQ(rewarded, 0);
  engine->RunSeconds(1.1);
  EXPECT_EQ(rewarded, 1);
  EXPECT_EQ(closed, 1) << "headless, it closes at the end of its countdown";
  EXPECT_FALSE(TestAdOverlay::Showing(*engine));
  EXPECT_FALSE(Muted());
  TapCentre();
  EXPECT_EQ(gameClicks, 2);
}

// Half of the 2 second card is 1 second, so 1.05 is just past the early close. The 2 further
// seconds would be enough for the full countdown of either card, which shows that no late reward
// or queued card follows.
TEST_F(TestAdOverlayTest, ASkippedCardClosesHalfwayUnrewardedAndASecondOneMeanwhileIsRefused) {
  Show(2, true, true);
  Show(1, false);
  EXPECT_EQ(shown, 1) << "one card at a time";
  EXPECT_EQ(failed, std::vector<std::string>{"Another ad is showing"});
  engine->RunSeconds(1.05);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(rewarded, 0);
  engine->RunSeconds(2);
  EXPECT_EQ(shown, 1) << "the refused card never follows";
  EXPECT_FALSE(TestAdOverlay::Showing(*engine));
}

// Banner 2 is registered while hidden and must not displace banner 1. Once it is visible it takes
// over, and hiding it leaves nothing to show, because banner 1 has been removed by then.
TEST_F(TestAdOverlayTest, TheNewestVisibleBannerIsTheOneOnScreen) {
  overlay->SetBanner(1, "Test banner #1", true);
  overlay->SetBanner(2, "Test banner #2", false);  // loading: not shown yet
  ASSERT_TRUE(overlay->banner && overlay->bannerLabel);
  EXPECT_TRUE(overlay->banner->ActiveSelf());
  EXPECT_EQ(overlay->bannerLabel->text, "Test banner #1");
  overlay->SetBanner(2, "Test banner #2", true);
  overlay->RemoveBanner(1);
  EXPECT_EQ(overlay->bannerLabel->text, "Test banner #2");
  overlay->SetBanner(2, "Test banner #2", false);
  EXPECT_FALSE(overlay->banner->ActiveSelf());
}

}  // namespace
