#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

// Music asked for while its worker still renders it: the mix goes on without it, and the
// clip starts from its beginning once it is made.
TEST(MusicMadeAhead, AClipPlayedBeforeItIsMadeStartsWhenReadyWithoutStallingTheMix) {
  test::TestEngine engine;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  constexpr int64_t kFrames = 1000;
  auto clip = AudioClip::MadeAhead("Music/slow", kFrames, [released] {
    released.wait();
    return std::vector<int16_t>(kFrames * 2, 16000);
  });
  auto* source = engine->CreateGameObject("Music")->AddComponent<AudioSource>();
  source->playOnCreate = false;
  source->clip = clip;
  source->Play();
  std::vector<float> out(2 * 100, 0.0f);
  source->Render(out.data(), 100);  // returns at once: the worker is still waiting
  EXPECT_FALSE(clip->Ready());
  EXPECT_TRUE(source->IsPlaying());
  for (float sample : out) EXPECT_EQ(sample, 0.0f);
  EXPECT_EQ(source->Time(), 0.0f);

  release.set_value();
  clip->Samples();  // waits for the worker, as only a test may
  ASSERT_TRUE(clip->Ready());
  source->Render(out.data(), 100);
  EXPECT_GT(out[0], 0.4f);
  EXPECT_NEAR(source->Time(), 100.0f / AudioClip::kSampleRate, 1e-6);
}

}  // namespace
