/*
 * Checks that rendered music is kept on disk and reused only while it still matches its
 * description. Load writes a description and takes it through the real clip loader, while Kept
 * works out where the copy for that description belongs without creating it. The tests therefore
 * load first, then inspect, alter or damage the kept file, and load again to see whether its
 * samples are used or made anew.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/synth/Score.h"
#include "engine/resources/JsonFile.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

constexpr const char* kName = "Music/Test";
constexpr const char* kDescription = R"({"length": 2.5, "loop": true,
  "instruments": {"tone": {"wave": "sine", "pitch": 440, "decay": 0.4}},
  "tracks": [{"instrument": "tone", "step": 1, "pattern": "x x"}]})";

class ClipCacheTest : public ::testing::Test {
 protected:
  std::shared_ptr<AudioClip> Load(const char* description = kDescription) {
    std::ofstream(file_) << description;
    return AudioClip::LoadFromFile(file_, kName, engine_->GetResources());
  }
  // The key must be built just as the loader builds it. The description is parsed and dumped
  // again, so spacing in the raw text does not change the key, but the sample rate does.
  fs::path Kept(const char* description = kDescription) const {
    return ClipCache(engine_.DataDir())
        .FileOf(kName, ClipCache::KeyOf(ParseJson(description).dump(), AudioClip::kSampleRate));
  }
  // Returns its own vector because Samples gives a view into the clip, and in Copy(*Load()) the
  // clip may be gone once the statement ends.
  std::vector<int16_t> Copy(const AudioClip& clip) {
    auto samples = clip.Samples();
    return {samples.begin(), samples.end()};
  }

  test::TestEngine engine_;
  test::TempDir assets_;
  fs::path file_ = assets_.Path() / "Test.sound.json";
};

TEST_F(ClipCacheTest, MadeMusicIsKeptAndTheNextLoadUsesTheKeptSamplesAsTheyAre) {
  const std::vector<int16_t> made = Copy(*Load());
  EXPECT_EQ(made, synth::RenderScore(synth::ParseScore(ParseJson(kDescription)), 44100));
  ASSERT_TRUE(fs::exists(Kept()));

  // Plant samples the synthesiser would never make: only a clip read from the file has them.
  std::vector<int16_t> planted(made.size(), 1234);
  {
    // Opening for both reading and writing keeps the existing content; an output stream alone
    // would empty the file.
    std::fstream kept(Kept(), std::ios::in | std::ios::out | std::ios::binary);
    // Skips the 24 bytes ahead of the samples, so the header and file size stay valid and the
    // planted file is accepted.
    kept.seekp(24);
    kept.write(reinterpret_cast<const char*>(planted.data()), planted.size() * 2);
  }
  auto again = Load();
  EXPECT_TRUE(again->Ready());
  EXPECT_EQ(Copy(*again), planted);
}

TEST_F(ClipCacheTest, AKeptFileThatDoesNotMatchIsMadeAgain) {
  const std::vector<int16_t> made = Copy(*Load());
  const auto fullSize = fs::file_size(Kept());
  struct Damage {
    const char* what;
    void (*apply)(const fs::path&);
  };
  const Damage damages[] = {
      {"cut short", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
      {"empty", [](const fs::path& f) { fs::resize_file(f, 0); }},
      {"wrong header", [](const fs::path& f) {
         std::fstream(f, std::ios::in | std::ios::out | std::ios::binary).write("XXXX", 4);
       }},
  };
  // Each load also repairs the file, so the next damage starts from a complete one.
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    damage.apply(Kept());
    EXPECT_EQ(Copy(*Load()), made);
    EXPECT_EQ(fs::file_size(Kept()), fullSize);
  }
}

TEST_F(ClipCacheTest, ANewDescriptionReplacesTheOldKeptVersion) {
  Copy(*Load());
  const char* changed = R"({"length": 2.5, "loop": true,
    "instruments": {"tone": {"wave": "saw", "pitch": 220, "decay": 0.4}},
    "tracks": [{"instrument": "tone", "step": 1, "pattern": "x"}]})";
  const std::vector<int16_t> made = Copy(*Load(changed));
  EXPECT_EQ(made, synth::RenderScore(synth::ParseScore(ParseJson(changed)), 44100));
  EXPECT_TRUE(fs::exists(Kept(changed)));
  // The two versions have the same name but different keys, so the old file would stay behind if
  // it were not removed.
  EXPECT_FALSE(fs::exists(Kept()));
}

TEST_F(ClipCacheTest, MusicThatCannotBeKeptStillPlaysAndSaysWhy) {
  // A plain file with this name stops a folder of the same name from being created. It has to be
  // there before the load tries to keep anything.
  std::ofstream(engine_.DataDir() / "sounds") << "a file in the way";
  const std::vector<int16_t> made = Copy(*Load());
  // 2.5 seconds at 44100 is 110250 sample times with two values each, 220500 in all.
  EXPECT_EQ(made.size(), static_cast<size_t>(2.5 * 44100) * 2);
  auto told = std::count_if(engine_.Lines().begin(), engine_.Lines().end(), [](const LogLine& l) {
    return l.level == LogLevel::Warning &&
           l.message.starts_with("Made music is not kept for the next run: ");
  });
  EXPECT_EQ(told, 1);
}

}  // namespace
