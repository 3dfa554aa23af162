/*
 * Tests sound from the single source up to the finished game. The fixture's tests play flat test
 * clips on one source and measure how long it plays or which samples reach the mix. The loading
 * tests feed score descriptions to the parser and compare notes or error messages, and another
 * loads the shipped sounds and measures their loudness. The last runs the game binary and reads
 * the file it recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/synth/Score.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "support/AudioClips.h"
#include "support/TestEngine.h"
#include "TestPaths.h"

namespace {

using namespace engine;

struct AudioFixture : ::testing::Test {
  test::TestEngine engine;
  GameObject* object = engine->CreateGameObject("speaker");
  AudioSource* source = object->AddComponent<AudioSource>();

  // Real seconds until the source falls silent, at most `limit`.
  double SecondsPlaying(double limit) {
    // Uses real time, so it also works with game time frozen. A source that does not stop gives a
    // result of about the limit instead of hanging the test.
    double start = engine->GetTime().RealTime();
    while (source->IsPlaying() && engine->GetTime().RealTime() - start < limit) engine->Frame();
    return engine->GetTime().RealTime() - start;
  }
};

TEST_F(AudioFixture, PlaysForTheClipLengthOfRealTimeAdjustedByPitch) {
  // The expected time is the clip's 1 s divided by the size of the pitch: 1 / 2 = 0.5 s and 1 /
  // 0.5 = 2 s. A pitch of -1 takes as long as 1, and a time scale of 0 changes nothing.
  struct Case {
    float pitch;
    float timeScale;
    double seconds;
  } cases[] = {{1, 1, 1.0}, {2, 1, 0.5}, {0.5f, 1, 2.0}, {-1, 1, 1.0}, {1, 0, 1.0}};
  source->clip = test::FlatClip(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << ", time scale " << c.timeScale);
    engine->GetTime().SetTimeScale(c.timeScale);
    source->pitch = c.pitch;
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // The end is noticed at a frame boundary, so the measured time can be off by one frame of 1/60
    // s.
    EXPECT_NEAR(SecondsPlaying(5), c.seconds, 1.0 / 60 + 1e-6);
  }
}

TEST_F(AudioFixture, LoopKeepsPlayingAndWrapsItsPosition) {
  source->clip = test::FlatClip(1);
  source->loop = true;
  source->Play();
  engine->RunSeconds(2.5);
  EXPECT_TRUE(source->IsPlaying());
  // 2.5 s into a looping 1 s clip is two full rounds and a half, so the position is 0.5.
  EXPECT_NEAR(source->Time(), 0.5, 1.0 / 60 + 1e-3);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioFixture, OverlappingOneShotsMixAndHidingStopsThem) {
  test::TempDir dir;
  // Recording starts before the first sound, so sample positions in the file can be worked out
  // from the time since playback began.
  ASSERT_TRUE(engine->Service<Audio>().WriteTo(dir.Path() / "mix.wav"));
  auto clip = test::FlatClip(0.5f, 0.25f);
  source->PlayOneShot(clip);
  source->PlayOneShot(clip, 0.5f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_FALSE(source->clip);  // one-shots leave the source's own clip alone
  engine->RunSeconds(0.25);
  // Hidden halfway through the 0.5 s clips, so without the stop both would still be heard in the
  // second half of the recording.
  object->SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  source->PlayOneShot(clip);  // a hidden source stays silent
  EXPECT_FALSE(source->IsPlaying());
  engine->RunSeconds(0.25);

  std::vector<float> wav = test::ReadWav(dir.Path() / "mix.wav");
  // Twice 0.25 s makes 0.5 s, or 22050 frames at 44100 Hz; with two interleaved channels that is
  // 44100 samples.
  ASSERT_EQ(wav.size(), 2u * 44100 / 2);
  // Frame n starts at index 2 * n, and adding 1 gives its second channel. Hiding at 0.25 s falls
  // on frame 0.25 * 44100 = 11025, so 11024 is the last to carry sound and 11025 must be exactly
  // zero.
  EXPECT_NEAR(wav[2 * 4410], 0.375f, 1e-3);       // 0.25 + 0.125 while both play
  EXPECT_NEAR(wav[2 * 11024 + 1], 0.375f, 1e-3);  // the last frame before hiding
  EXPECT_EQ(wav[2 * 11025], 0.0f);
}

TEST_F(AudioFixture, PlayOnCreateStartsTheClipWhenFirstShown) {
  for (bool playOnCreate : {true, false}) {
    auto* created = engine->CreateGameObject("created");
    // Hidden before the source is added, so that the clip and the flag are set by the time the
    // object is first shown.
    created->SetActive(false);
    auto* speaker = created->AddComponent<AudioSource>();
    speaker->clip = test::FlatClip(1);
    speaker->playOnCreate = playOnCreate;
    created->SetActive(true);
    EXPECT_EQ(speaker->IsPlaying(), playOnCreate);
  }
}

TEST(AudioClipLoading, MissingAndBrokenClipsAreReportedByName) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "Sounds");
  // Each description is broken in one place, and the message has to name the sound and the path
  // inside the JSON. In the last one the pattern is valid but consists of rests, which is refused
  // because nothing would be heard.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"{\"instruments\": {\"a\": {}}, \"tracks\": [{\"instrument\": \"a\", \"pattern\": \"H4\"}]}",
       "Cannot load sound Sounds/Bad: tracks/0/pattern: unknown note \"H4\""},
      {"{\"instruments\": {\"a\": {}}, \"tracks\": [{\"instrument\": \"a\", \"pattern\": "
       "\"C4:m13\"}]}",
       "Cannot load sound Sounds/Bad: tracks/0/pattern: unknown chord \"C4:m13\""},
      {"{\"instruments\": {\"a\": {\"wav\": \"sine\"}}, \"tracks\": []}",
       "Cannot load sound Sounds/Bad: instruments/a: unknown field \"wav\""},
      {"{\"instruments\": {\"a\": {}}, \"tracks\": [{\"instrument\": \"b\", \"pattern\": \"x\"}]}",
       "Cannot load sound Sounds/Bad: tracks/0/instrument: no such instrument"},
      {"{\"instruments\": {\"a\": {}}, \"tracks\": [{\"instrument\": \"a\", \"pattern\": \". "
       ".\"}]}",
       "Cannot load sound Sounds/Bad: tracks: no note sounds"},
  };
  for (const Case& c : cases) {
    // A new log and loader for each case, as the same name is loaded again with different contents
    // and the line count must start from zero. Echo is off to keep these expected errors out of
    // the test output.
    Log log;
    std::vector<LogLine> lines;
    log.SetEcho(false);
    log.AddListener([&](const LogLine& line) { lines.push_back(line); });
    Resources resources(dir.Path(), log);
    std::ofstream(dir.Path() / "Sounds/Bad.sound.json") << c.text;
    EXPECT_EQ(resources.Load<AudioClip>("Sounds/Bad"), nullptr);
    EXPECT_EQ(resources.Load<AudioClip>("Sounds/Gone"), nullptr);
    // One line for the broken clip and one for the missing one; it stops here on a mismatch
    // because both are indexed below.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].message, c.message);
    EXPECT_EQ(lines[1].message, "Resource not found: Sounds/Gone");
  }
}

TEST(AudioClipLoading, HoldsAndChordsShapeTheNotes) {
  // Two beats at 120 bpm: one held note, then a chord of three.
  nlohmann::json description = {
      {"bpm", 120},
      {"instruments", {{"organ", {{"sustain", 1}, {"release", 0}, {"attack", 0}}}}},
      {"tracks", {{{"instrument", "organ"}, {"pattern", "A4 - C4:m ."}}}}};
  // A beat lasts 60 / 120 = 0.5 s and the pattern has four steps of that length. The dash extends
  // A4 to 1.0 s, so the chord starts at 1.0 and ends at 1.5. The closing rest adds nothing, which
  // is why the length is 1.5 and not 2.0.
  synth::Score score = synth::ParseScore(description);
  ASSERT_EQ(score.notes.size(), 2u);
  EXPECT_DOUBLE_EQ(score.notes[0].duration, 1.0);
  EXPECT_NEAR(score.notes[0].frequencies.at(0), 440.0f, 0.01f);
  EXPECT_DOUBLE_EQ(score.notes[1].start, 1.0);
  ASSERT_EQ(score.notes[1].frequencies.size(), 3u);
  EXPECT_NEAR(score.notes[1].frequencies[1], 311.13f, 0.01f);  // E flat above C4
  EXPECT_DOUBLE_EQ(score.length, 1.5);
}

// Every clip the game ships is a finished sound: it loads, it is heard, it does not clip.
TEST(SoundSet, EveryShippedSoundLoadsAndIsAudible) {
  test::TestEngine engine;
  const auto root = engine->GetResources().AssetsDir();
  int count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Sounds")) {
    // Load takes a path relative to the assets folder without the extension. The generic form
    // keeps forward slashes on any platform.
    std::string file = entry.path().lexically_relative(root).generic_string();
    const std::string ending = AudioClip::kExtension;
    if (!file.ends_with(ending)) continue;
    std::string name = file.substr(0, file.size() - ending.size());
    SCOPED_TRACE(name);
    auto clip = engine->GetResources().Load<AudioClip>(name);
    ASSERT_TRUE(clip);
    double sum = 0;
    float peak = 0;
    for (int16_t s : clip->Samples()) {
      // Summed as double: two squares of -32768 already reach 2^31, which a 32-bit int cannot
      // hold.
      sum += double(s) * s;
      peak = std::max(peak, std::abs(s / 32768.0f));
    }
    // Level relative to full scale, where 0 dB is an RMS of 32768; the limit of -30 dB is about 3%
    // of that. A silent clip gives minus infinity and an empty one NaN, and both fail the
    // comparison.
    double rmsDb = 20 * std::log10(std::sqrt(sum / clip->Samples().size()) / 32768.0);
    EXPECT_GT(rmsDb, -30);
    EXPECT_LT(peak, 0.99f);
    ++count;
  }
  // Without this the test would pass on a folder that holds no sound files.
  EXPECT_GT(count, 0);
}

TEST(AudioOut, HeadlessRunWritesTheMixToAWavFile) {
  test::TempDir dir;
  auto out = dir.Path() / "run.wav";
  std::string command = std::string(FERROWICK_BINARY) + " --headless --frames 60 --data-dir '" +
                        dir.Path().string() + "' --audio-out '" + out.string() +
                        "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  int rate = 0;
  // 60 frames at 60 a second make 1 s, which is 44100 frames of two samples, 88200 in total.
  EXPECT_EQ(test::ReadWav(out, &rate).size(), 2u * 44100);  // one second on the simulated clock
  EXPECT_EQ(rate, 44100);

  std::string unwritable = std::string(FERROWICK_BINARY) + " --headless --frames 1 --data-dir '" +
                           dir.Path().string() +
                           "' --audio-out /nonexistent/dir/x.wav > /dev/null 2>&1";
  // The target folder does not exist, so the recording cannot be opened, and the game must report
  // that through its exit status.
  EXPECT_NE(std::system(unwritable.c_str()), 0);
}

}  // namespace
