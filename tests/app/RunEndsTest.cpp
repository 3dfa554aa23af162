/*
 * Runs the executable through the shell and judges each run by its exit status, its error text and
 * the files it leaves or does not leave. Ferrowick() gathers the first two; the tests look at the
 * folder themselves. Status 2 is expected for a replay that is malformed or absent, 1 for outputs
 * or a display that cannot be used, and 0 for a run that ends normally.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TestPaths.h"
#include "support/TestEngine.h"

namespace {

struct Outcome {
  int status;
  std::string err;
};

// Runs the real executable; env is put before it on the shell line.
Outcome Ferrowick(const std::string& args, const std::string& env = "") {
  test::TempDir errDir;
  std::filesystem::path errFile = errDir.Path() / "err.txt";
  // The error text goes to a file in a folder of its own, so it never mixes with the folder under
  // test. It is read before errDir goes out of scope.
  int status = std::system(
      (env + " " + FERROWICK_BINARY + " " + args + " >/dev/null 2>" + errFile.string()).c_str());
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  // system() returns a wait status, not the exit code. A run ended by a signal has no exit code
  // and gives -1, which equals none of the expected ones.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str()};
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A command line the run cannot carry out is refused before the store is made.
TEST(RunEnds, RejectedFilesLeaveTheDataFolderUntouched) {
  test::TempDir dir;
  std::filesystem::path data = dir.Path() / "data", replay = dir.Path() / "bad.txt";
  // The unnamed stream closes at the end of this statement, so the line is on disk before any run
  // reads it.
  std::ofstream(replay) << "0.5 sideways 0 0\n";
  std::string missing = (dir.Path() / "no/such/folder/file").string();
  std::filesystem::path events = dir.Path() / "events.jsonl";
  struct Case {
    std::string args;
    int status;
  } cases[] = {
      {"--headless --level 1 --replay " + replay.string(), 2},
      {"--headless --level 1 --replay " + (dir.Path() / "absent.txt").string(), 2},
      {"--headless --level 1 --autoplay --events " + missing, 1},
      {"--headless --frames 1 --screenshot " + missing, 1},
      {"--headless --frames 1 --screenshot " + dir.Path().string(), 1},
      {"--headless --frames 1 --audio-out " + missing, 1},
      {"--headless --level 1 --autoplay --events " + events.string() + " --audio-out " + missing,
       1},
  };
  // The cases share one data path, so a folder made by one run would also fail the cases after it.
  // In the last case the events path is usable and only the audio path is not: the events file
  // must still not appear.
  for (const Case& c : cases) {
    Outcome run = Ferrowick(c.args + " --data-dir " + data.string());
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.err;
    EXPECT_FALSE(std::filesystem::exists(data)) << c.args;
    EXPECT_FALSE(std::filesystem::exists(missing)) << c.args;
    EXPECT_FALSE(std::filesystem::exists(events)) << c.args;
  }
}

TEST(RunEnds, OutputsThatCannotBeWrittenFailTheRun) {
  // /dev/full can be opened but reports a full disk on writing, so the failure comes later than
  // with the missing folders above.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  test::TempDir dir;
  for (const char* output : {"--screenshot", "--events", "--audio-out"}) {
    Outcome run = Ferrowick("--headless --level 1 --autoplay --frames 120 " + std::string(output) +
                            " /dev/full --data-dir " + dir.Path().string());
    EXPECT_EQ(run.status, 1) << output << "\n" << run.err;
    EXPECT_TRUE(Contains(run.err, "/dev/full")) << output << "\n" << run.err;
  }
}

TEST(RunEnds, AHeadlessLevelWithoutInputOrFramesStops) {
  test::TempDir dir;
  Outcome run = Ferrowick("--headless --level 3 --data-dir " + dir.Path().string());
  EXPECT_EQ(run.status, 0) << run.err;
  // Neither input nor --frames is given, so only the run's own limit can end it.
  EXPECT_TRUE(Contains(run.err, "stopped after 3600 frames")) << run.err;
}

// The last level as the current one opens the level select at start; an
// asked-for level must still be what is played.
TEST(RunEnds, AStoredLastLevelDoesNotCoverTheAskedLevel) {
  test::TempDir dir;
  std::string data = " --data-dir " + dir.Path().string();
  ASSERT_EQ(Ferrowick("prefs set CurrentLevelKey 200" + data).status, 0);
  ASSERT_EQ(Ferrowick("prefs set FirstOpenKey 0" + data).status, 0);
  std::filesystem::path events = dir.Path() / "events.jsonl";
  Outcome run = Ferrowick("--headless --level 8 --replay " + std::string(FERROWICK_TESTS_DIR) +
                          "/data/replays/level_8-hazard.txt --events " + events.string() + data);
  ASSERT_EQ(run.status, 0) << run.err;
  std::ifstream in(events);
  std::vector<std::string> names;
  // The names are compared as one ordered list, so an extra, missing or swapped event fails the
  // test. Only "ad" events are left out.
  for (std::string line; std::getline(in, line);)
    if (std::string name = nlohmann::json::parse(line)["event"]; name != "ad") names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"level_loaded", "stroke", "line_created", "lose"}));
}

TEST(RunEnds, AWindowRunNeedsADisplayAndStopsAtItsFrames) {
  test::TempDir dir;
  std::string data = " --data-dir " + (dir.Path() / "data").string();
  // SDL_VIDEODRIVER is removed as well, since a driver named there would be accepted and the run
  // would not fail. env changes the variables for this one run only.
  Outcome blind =
      Ferrowick("--frames 3" + data, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  EXPECT_EQ(blind.status, 1) << blind.err;
  EXPECT_TRUE(Contains(blind.err, "no display")) << blind.err;
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data"));

  // A driver asked for by name is taken, even one that shows nothing.
  Outcome counted =
      Ferrowick("--frames 3" + data, "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(counted.status, 0) << counted.err;
}

}  // namespace
