/*
 * Checks where the real executable looks for its assets, by running it from a small installed
 * folder tree. Each test builds its own tree, starts the game through the shell and judges it by
 * exit status and error text. The tree begins without assets, so a test decides whether they come
 * from ShipAssets() or from the --assets option.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/TestEngine.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string err;
};

Outcome Start(const fs::path& binary, const std::string& args) {
  // The order of the redirections matters: stderr is first pointed at the pipe, then stdout is
  // dropped. Swapped, both would go to /dev/null and err would stay empty.
  std::string command = "'" + binary.string() + "' " + args + " 2>&1 >/dev/null";
  Outcome run{-1, ""};
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) run.err += buffer;
    int status = pclose(pipe);
    // A status of -1 means the command could not be started or did not exit normally.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

// An installed layout: prefix/bin/ferrowick and prefix/share/ferrowick/assets,
// built beside the test binary so that the game can be hard-linked into it.
struct Installed {
  fs::path prefix = fs::path(FERROWICK_BINARY).parent_path() /
                    ("installed-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::path binary = prefix / "bin" / "ferrowick";
  fs::path assets = prefix / "share" / "ferrowick" / "assets";

  Installed() {
    // Clears what an earlier run with the same process id may have left, since creating the hard
    // link fails if its target exists.
    fs::remove_all(prefix);
    fs::create_directories(binary.parent_path());
    fs::create_hard_link(FERROWICK_BINARY, binary);
  }
  ~Installed() {
    std::error_code ec;
    // The error_code form does not throw on a file system error, which matters in a destructor.
    // The assets link itself is removed, not the folder it points to.
    fs::remove_all(prefix, ec);
  }
  void ShipAssets() {
    fs::create_directories(assets.parent_path());
    fs::create_directory_symlink(fs::path(FERROWICK_TESTS_DIR).parent_path() / "assets", assets);
  }
};

TEST(AssetsLookup, AnInstalledGameFindsItsDataBesideItsBinFolder) {
  Installed game;
  test::TempDir data;
  std::string run = "--headless --frames 3 --data-dir '" + data.Path().string() + "'";
  // The same command runs twice, so the assets linked in between are what turns status 1 into 0.
  Outcome bare = Start(game.binary, run);
  EXPECT_EQ(bare.status, 1);
  EXPECT_NE(bare.err.find("no game data in"), std::string::npos) << bare.err;
  EXPECT_NE(bare.err.find("--assets DIR"), std::string::npos) << bare.err;

  game.ShipAssets();
  EXPECT_EQ(Start(game.binary, run).status, 0);
}

TEST(AssetsLookup, AssetsOptionNamesTheFolder) {
  Installed game;  // nothing shipped: only the option finds the data
  test::TempDir data;
  std::string run = "--headless --frames 3 --data-dir '" + data.Path().string() + "'";
  fs::path source = fs::path(FERROWICK_TESTS_DIR).parent_path() / "assets";
  EXPECT_EQ(Start(game.binary, run + " --assets '" + source.string() + "'").status, 0);
  // A folder that exists but holds no assets, named explicitly, gives status 2 and an error naming
  // it, unlike the status 1 of a failed search.
  Outcome wrong = Start(game.binary, run + " --assets '" + data.Path().string() + "'");
  EXPECT_EQ(wrong.status, 2);
  EXPECT_NE(wrong.err.find(data.Path().string()), std::string::npos) << wrong.err;
}

}  // namespace
