/*
 * Runs the whole game twice as a command, with a local server providing both the remote config and
 * the video it lists. The two runs share one data folder, so the second should find the first
 * one's cached video and fetch nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>

#include "TestPaths.h"
#include "support/LocalServer.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace {

std::string Read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A headless run is over in a moment: the list and its downloads still finish before it ends.
TEST(CrossAdsHeadless, ARunCachesTheListedVideosAndTheNextDownloadsNone) {
  test::LocalServer server;
  std::string clip = Read(FERROWICK_TESTS_DIR "/data/crossads/level_4.mp4");
  // Counted on a server thread and read by the test, hence atomic.
  std::atomic<int> downloads{0};
  server.Routes().Get("/clip.mp4", [&](const httplib::Request&, httplib::Response& r) {
    ++downloads;
    r.set_content(clip, "video/mp4");
  });
  std::string list = "7-" + server.Url("/clip.mp4") + "-https://store.test/box-Box Drop";
  // The list is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
  server.Routes().Get("/config", [&](const httplib::Request&, httplib::Response& r) {
    r.set_content("{\"ad_inhouse\": \"" + list + "\"}", "application/json");
  });
  test::TempDir data;
  std::string args = "--headless --frames 3 --data-dir " + test::Quote(data.Path().string()) +
                     " --remote-config " + server.Url("/config");

  test::RunResult first = test::RunGame(args);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.err.find("Completed Download!"), std::string::npos) << first.err;
  EXPECT_EQ(Read(data.Path() / "cache7.mp4"), clip);

  test::RunResult second = test::RunGame(args);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err.find("Downloading..."), std::string::npos) << second.err;
  // Counts requests over both runs, so it would also catch a second download that was not logged.
  EXPECT_EQ(downloads, 1);
}

}  // namespace
