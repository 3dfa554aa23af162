#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/WavWriter.h"
#include "support/AudioClips.h"
#include "support/TestEngine.h"

namespace {

// The 32-bit size fields cannot count past 4 GiB; the writer stops there with
// an error and a header that matches what it wrote. A small limit stands in
// for the real one.
TEST(WavWriter, StopsAtItsSizeLimitWithATrueHeader) {
  test::TempDir dir;
  std::filesystem::path file = dir.Path() / "long.wav";
  engine::WavWriter writer(file, 44100, 402);  // room for 100 whole frames
  std::vector<float> block(2 * 60, 0.5f);
  writer.Write(block.data(), 60);
  EXPECT_TRUE(writer.Ok()) << writer.Error();
  writer.Write(block.data(), 60);
  EXPECT_FALSE(writer.Ok());
  EXPECT_NE(writer.Error().find("at most 400 bytes"), std::string::npos) << writer.Error();
  writer.Write(block.data(), 60);  // nothing more goes in
  EXPECT_EQ(writer.FramesWritten(), 100);
  EXPECT_FALSE(writer.Close());

  std::vector<float> samples = test::ReadWav(file);  // empty when the sizes disagree
  ASSERT_EQ(samples.size(), 200u);
  EXPECT_NEAR(samples.back(), 0.5f, 1e-3);
  EXPECT_EQ(engine::WavWriter::kMaxDataBytes + 36, 0xfffffffcLL);
}

TEST(WavWriter, AFileThatCannotBeMadeIsReported) {
  test::TempDir dir;
  engine::WavWriter writer(dir.Path() / "no/such/folder.wav", 44100);
  EXPECT_FALSE(writer.Ok());
  EXPECT_NE(writer.Error().find("No such file"), std::string::npos) << writer.Error();
}

}  // namespace
