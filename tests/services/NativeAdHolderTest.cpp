/*
 * Takes a NativeAdHolder from its first request to the payment for an impression, on a bare engine
 * with fake services. The fixture builds a holder with a hidden card and a title, and its first
 * frame sends the first request. Answer() then plays the ad network: it completes the latest
 * request and runs a frame, after which the tests look at the card and the recorded calls.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "outside/fake/FakeServices.h"
#include "services/NativeAdHolder.h"
#include "services/OutsideServices.h"
#include "support/TestEngine.h"

namespace {

struct NativeAdHolderTest : ::testing::Test {
  test::TestEngine engine;
  outside::fake::Services fakes;
  NativeAdHolder* holder = nullptr;
  engine::GameObject* card = nullptr;
  engine::Text* title = nullptr;

  NativeAdHolderTest() {
    outside::ServiceSet set;
    fakes = outside::fake::Services::Into(set);
    // The fakes have to be installed before the frame below, since that is when the holder asks
    // for its ad.
    engine->Service<OutsideServices>().Install(std::move(set));
    engine::GameObject* object = engine->CreateGameObject("NativeAd");
    object->AddComponent<engine::RectTransform>();
    card = engine->CreateGameObject("Card", object);
    // Hidden from the start, so a card that is active later was shown by the holder.
    card->SetActive(false);
    title = card->AddComponent<engine::Text>();
    holder = object->AddComponent<NativeAdHolder>();
    holder->card = card;
    holder->title = title;
    engine->Frame();  // its first frame asks for an ad
  }
  void Answer(std::optional<outside::NativeAd> ad) {
    ASSERT_FALSE(fakes.ads.nativeAds->loads.empty());
    // Copied out of the list, so the call stays valid even if it leads to a new request and the
    // list grows.
    auto done = fakes.ads.nativeAds->loads.back();
    // Either an ad or an error is passed, not both: without an ad the error is code 3, "No fill".
    done(ad, ad ? std::nullopt : std::optional<outside::AdError>({3, "No fill"}));
    engine->Frame();
  }
};

TEST_F(NativeAdHolderTest, ShowsItsAdWhileEnabledAndReportsOneImpression) {
  std::vector<int64_t> paid;
  holder->AddPaidListener([&](const outside::AdValue& value) { paid.push_back(value.Value); });
  EXPECT_EQ(fakes.ads.nativeAds->loads.size(), 1u);
  // The first request is still unanswered, so this call must not add another.
  holder->FetchAd();
  EXPECT_EQ(fakes.ads.nativeAds->loads.size(), 1u) << "one request at a time";
  EXPECT_FALSE(card->ActiveSelf());

  Answer(outside::NativeAd{"n1", "Test native ad #1", "Ferrowick test ads", 1});
  EXPECT_TRUE(holder->IsLoaded());
  EXPECT_TRUE(card->ActiveSelf());
  EXPECT_EQ(title->text, "Test native ad #1");
  ASSERT_EQ(fakes.ads.nativeAds->impressions.size(), 1u);
  EXPECT_EQ(fakes.ads.nativeAds->impressions[0].first, "n1");

  // Disabling hides the card but keeps the ad, so enabling brings it back without a new load.
  holder->DisableAd(true);
  EXPECT_FALSE(card->ActiveSelf());
  holder->DisableAd(false);
  EXPECT_TRUE(card->ActiveSelf());
  EXPECT_EQ(fakes.ads.nativeAds->impressions.size(), 1u) << "shown again, the same impression";

  // The second half of the recorded impression is its payment callback; the 800 reaches the
  // listener one frame later.
  fakes.ads.nativeAds->impressions[0].second({800, "USD"});
  EXPECT_TRUE(paid.empty()) << "paid on the main thread, at the next frame";
  engine->Frame();
  EXPECT_EQ(paid, std::vector<int64_t>{800});
}

TEST_F(NativeAdHolderTest, AFailedFetchLeavesItEmptyAndHidden) {
  Answer(std::nullopt);
  EXPECT_FALSE(holder->IsLoaded());
  EXPECT_FALSE(card->ActiveSelf());
  EXPECT_TRUE(engine.Logged(engine::LogLevel::Info, "Native ad failed to load: Error 3: No fill"));
  // The failure ended the first request, so this one goes out and the count rises from 1 to 2.
  holder->FetchAd();
  EXPECT_EQ(fakes.ads.nativeAds->loads.size(), 2u) << "a later fetch asks again";
}

}  // namespace
