/*
 * Plays a short clip through the video player into a 36x64 texture and checks looping, ending,
 * refusal of bad files, web sources and a change of source. The tests run engine frames in a
 * polling loop until a condition holds, because decoding needs real time as well as frames. What
 * is shown is judged by the player's frame count, a hash of the target's pixels and the engine's
 * log lines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <thread>

#include "TestPaths.h"
#include "engine/video/VideoPlayer.h"
#include "support/LocalServer.h"
#include "support/TestEngine.h"

namespace {

using namespace std::chrono_literals;

const std::filesystem::path kClip = FERROWICK_TESTS_DIR "/data/crossads/level_2.mp4";

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // The empty braces are the end-of-stream iterator, so the whole file is read byte for byte.
  return {std::istreambuf_iterator<char>(in), {}};
}

struct VideoPlayerTest : ::testing::Test {
  test::TestEngine engine;
  test::TempDir folder;
  std::shared_ptr<engine::RenderTexture> target = std::make_shared<engine::RenderTexture>(36, 64);
  engine::VideoPlayer* player = nullptr;

  VideoPlayerTest() {
    player = engine->CreateGameObject("Player")->AddComponent<engine::VideoPlayer>();
    player->targetTexture = target;
  }

  // Frames of the game's clock, each given a moment of real time for the decoder.
  template <class F>
  bool PlayUntil(F done, std::chrono::milliseconds most = 15s) {
    // Runs a frame before each look at the condition, and returns false if the time runs out
    // first. Callers assert on the result so that a stalled player fails the test.
    return test::WaitFor(
        [&] {
          engine->Frame();
          return done();
        },
        most);
  }

  // A hash of what the target shows now.
  size_t Picture() const {
    const engine::Image& pixels = target->Pixels();
    size_t hash = 0;
    for (int i = 0; i < pixels.Width() * pixels.Height(); ++i)
      hash = hash * 31 + pixels.Data()[i].r * 7 + pixels.Data()[i].g * 3 + pixels.Data()[i].b;
    return hash;
  }
};

TEST_F(VideoPlayerTest, ARealClipPlaysIntoItsTargetAndLoops) {
  player->isLooping = true;
  player->SetUrl(kClip.string());
  player->Play();
  std::set<size_t> pictures;
  ASSERT_TRUE(PlayUntil([&] {
    // The target has no pixels until the first picture arrives, so it is hashed only after that.
    // The set keeps distinct pictures, and its size shows that the image changes.
    if (!target->Pixels().Empty()) pictures.insert(Picture());
    return player->LoopCount() >= 1 && player->FrameCount() > 100;
  }));
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(target->Pixels().Width(), 36);
  EXPECT_EQ(target->Pixels().Height(), 64);
  EXPECT_GT(pictures.size(), 10u) << "the picture moves";
  for (const auto& line : engine.Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.message;
}

TEST_F(VideoPlayerTest, PicturesFollowTheRealClockWhileGameTimeIsFrozen) {
  engine->GetTime().SetTimeScale(0);
  player->SetUrl(kClip.string());
  player->Play();
  ASSERT_TRUE(PlayUntil([&] { return player->FrameCount() > 30; }));
}

TEST_F(VideoPlayerTest, AClipThatDoesNotLoopEnds) {
  player->SetUrl(kClip.string());
  player->Play();
  ASSERT_TRUE(PlayUntil([&] { return !player->IsPlaying(); }));
  // 90 pictures in 3 s: most are shown, even on a busy machine.
  EXPECT_GE(player->FrameCount(), 45);
  // Without looping no picture may count twice, so the clip's 90 pictures are the upper limit.
  EXPECT_LE(player->FrameCount(), 90);
}

TEST_F(VideoPlayerTest, AFileThatIsNoWholeVideoIsRefusedWithALogLine) {
  std::string clip = ReadAll(kClip);
  const std::pair<const char*, std::string> cases[] = {
      {"truncated.mp4", clip.substr(0, clip.size() / 2)},
      {"text.mp4", "this is a text file, not a video\n"},
      {"empty.mp4", ""},
      {"missing.mp4", ""},
  };
  for (const auto& [name, bytes] : cases) {
    std::filesystem::path path = folder.Path() / name;
    // The missing file is never written, which sets it apart from the empty one, which exists with
    // zero bytes.
    if (std::string(name) != "missing.mp4") std::ofstream(path, std::ios::binary) << bytes;
    player->Stop();
    player->SetUrl(path.string());
    player->Play();
    ASSERT_TRUE(PlayUntil([&] { return !player->IsPlaying(); })) << name;
    EXPECT_EQ(player->FrameCount(), 0) << name;
    EXPECT_TRUE(target->Pixels().Empty()) << name << ": nothing is shown";
    bool logged = false;
    // The lines of earlier cases may still be in the log, so the match includes this case's own
    // path.
    for (const auto& line : engine.Lines())
      logged |= line.level == engine::LogLevel::Error &&
                line.message.starts_with("Video " + path.string() + " cannot be played: ");
    EXPECT_TRUE(logged) << name;
  }
}

TEST_F(VideoPlayerTest, AWebAddressPlaysAsAFileDoes) {
  test::LocalServer server;
  std::string clip = ReadAll(kClip);
  server.Routes().Get("/clip.mp4", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content(clip, "video/mp4");
  });
  player->SetUrl(server.Url("/clip.mp4"));
  player->Play();
  ASSERT_TRUE(PlayUntil([&] { return player->FrameCount() > 10; }));
}

TEST_F(VideoPlayerTest, ANewSourceStopsThePlayingOne) {
  // Looping keeps the clip from ending by itself, so only the new source can explain the stop. No
  // frame runs in between: the player has to stop within SetUrl.
  player->isLooping = true;
  player->SetUrl(kClip.string());
  player->Play();
  ASSERT_TRUE(PlayUntil([&] { return player->FrameCount() > 0; }));
  player->SetUrl((folder.Path() / "other.mp4").string());
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
