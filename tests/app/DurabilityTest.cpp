/*
 * Tests that the preference store survives killed games and processes that share one folder. One
 * test starts games in the background, kills them at random moments and reads the database after
 * each kill; the other runs many games and commands at once from threads. Both read the file
 * through SQLite directly instead of asking the game, so a fault in the game's own reading cannot
 * hide a loss. Writes that reported success are the yardstick: their values must be found in the
 * file afterwards.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TestPaths.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

// Handed to posix_spawn so that the game inherits the environment of the test.
extern char** environ;

namespace {

using ::testing::HasSubstr;

// Starts the built game without waiting for it; its output goes nowhere.
pid_t Spawn(const std::vector<std::string>& args) {
  // The array borrows its pointers from args, which outlives the spawn call. It starts with the
  // program's own path and must end with a null pointer.
  std::vector<char*> argv{const_cast<char*>(FERROWICK_BINARY)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  // posix_spawn returns an error number instead of setting pid, so a failure is turned into -1 for
  // the caller to test.
  if (posix_spawn(&pid, FERROWICK_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// What a store holds, read straight from the file, and whether SQLite finds it whole.
struct Snapshot {
  // Stays false unless the integrity check answers "ok", so a file that cannot be opened counts as
  // damaged.
  bool whole = false;
  std::map<std::string, std::string> values;
};

Snapshot Read(const std::filesystem::path& file) {
  Snapshot snapshot;
  sqlite3* db = nullptr;
  // Without the create flag a missing file is an error instead of a new empty store. Write access
  // lets SQLite recover what a killed process left unfinished.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails, and it still has to be closed.
    sqlite3_close(db);
    return snapshot;
  }
  // Waits up to 5 seconds for a lock held by another process before giving up.
  sqlite3_busy_timeout(db, 5000);
  // The plus sign turns the lambda into the plain function pointer SQLite takes, so the result
  // travels through the void pointer. Returning 0 lets the query go on.
  auto check = +[](void* into, int, char** values, char**) {
    *static_cast<bool*>(into) = values[0] && std::string(values[0]) == "ok";
    return 0;
  };
  sqlite3_exec(db, "PRAGMA integrity_check", check, &snapshot.whole, nullptr);
  auto row = +[](void* into, int, char** values, char**) {
    (*static_cast<std::map<std::string, std::string>*>(into))[values[0]] =
        values[1] ? values[1] : "NULL";
    return 0;
  };
  sqlite3_exec(db, "SELECT key, value FROM prefs", row, &snapshot.values, nullptr);
  sqlite3_close(db);
  return snapshot;
}

std::vector<std::string> FilesOf(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  return names;
}

// Counts the levels stored with status 3, a number that may not fall from one kill to the next.
int Passed(const Snapshot& snapshot) {
  int passed = 0;
  for (const auto& [key, value] : snapshot.values)
    if (key.starts_with("LevelStatusKey") && value == "3") ++passed;
  return passed;
}

// Plays killed at random moments, while the support command writes beside them:
// every write that reported success is still there, and the file stays whole.
TEST(Durability, PlaysKilledAtRandomMomentsLoseNothingCommitted) {
  test::TempDir dir;
  std::filesystem::path file = dir.Path() / "prefs.db";
  // The kills spread over a whole play, however long one takes in this build
  // (a sanitizer build first commits several times later than a plain one).
  test::TempDir reference;
  auto begin = std::chrono::steady_clock::now();
  // Timed in a folder of its own, so its progress does not count in the store under test.
  test::RunGame("--headless --level 1 --autoplay --data-dir " +
                test::Quote(reference.Path().string()));
  auto play = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - begin);
  // Seeded afresh on each run, so repeated runs try different moments.
  std::mt19937 random(std::random_device{}());
  // The range is at least 400 ms wide: a play of 250 ms gives delays from 0 to 400, one of 1500 ms
  // from 0 to 1500.
  std::uniform_int_distribution<int> delayMs(0, std::max(400, static_cast<int>(play.count())));
  const std::string dataDir = dir.Path().string();
  int lastLevel = 0, passed = 0;
  constexpr int kKills = 24;
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    // Cycles through levels 1 to 5: the round with kill at 7 plays level 3.
    std::string level = std::to_string(1 + kill % 5);
    pid_t game = Spawn({"--headless", "--level", level, "--autoplay", "--frames", "100000",
                        "--data-dir", dataDir});
    // Needed before the kill below, because signalling process -1 would reach every process the
    // test may signal.
    ASSERT_GT(game, 0);
    auto start = std::chrono::steady_clock::now();
    test::RunResult set =
        test::RunGame("prefs set Marker" + std::to_string(kill) + " " + std::to_string(kill) +
                      " --data-dir " + test::Quote(dataDir));
    EXPECT_EQ(set.status, 0) << set.err;
    // Measured from the start of the game, not from the end of the command. If the command took
    // longer than the delay, the kill follows at once.
    std::this_thread::sleep_until(start + std::chrono::milliseconds(delayMs(random)));
    ::kill(game, SIGKILL);
    int status = 0;
    // Waits until the process is really gone, so the file is read with no game still writing to
    // it.
    ASSERT_EQ(waitpid(game, &status, 0), game);

    Snapshot after = Read(file);
    ASSERT_TRUE(after.whole);
    // Looks for the markers of all rounds so far, not just the latest. A missing key reads as an
    // empty string and fails the comparison.
    for (int marker = 0; marker <= kill; ++marker)
      ASSERT_EQ(after.values["Marker" + std::to_string(marker)], std::to_string(marker)) << marker;
    // An early kill can come before any level was stored, which counts as 0.
    int stored =
        after.values.contains("LastLevelKey") ? std::stoi(after.values["LastLevelKey"]) : 0;
    EXPECT_GE(stored, lastLevel);
    EXPECT_GE(Passed(after), passed);
    lastLevel = stored;
    passed = Passed(after);
  }
  // Without this the test could pass with each game killed before it had written anything.
  EXPECT_EQ(Read(file).values["LevelStatusKey0"].empty(), false)
      << "no play got as far as a commit";
  for (const std::string& name : FilesOf(dir.Path()))
    EXPECT_FALSE(name.starts_with("prefs.db.broken")) << name;
}

// First starts at once, listings and writes beside them: one game holds the folder,
// the others say so; no command fails otherwise and nothing is moved or lost.
TEST(Durability, ProcessesSharingAFolderMoveAndLoseNothing) {
  test::TempDir dir;
  const std::string dataDir = " --data-dir " + test::Quote(dir.Path().string());
  constexpr int kGames = 12, kCommands = 6;
  // Sized before the threads start, so each thread writes to an element of its own and no lock is
  // needed.
  std::vector<test::RunResult> games(kGames), lists(kCommands), sets(kCommands);
  std::vector<std::thread> threads;
  for (int i = 0; i < kGames; ++i)
    threads.emplace_back([&, i] { games[i] = test::RunGame("--headless --frames 30" + dataDir); });
  for (int i = 0; i < kCommands; ++i) {
    threads.emplace_back([&, i] { lists[i] = test::RunGame("prefs" + dataDir); });
    threads.emplace_back([&, i] {
      sets[i] =
          test::RunGame("prefs set Side" + std::to_string(i) + " " + std::to_string(i) + dataDir);
    });
  }
  // The results may be read only after all threads have finished.
  for (std::thread& thread : threads) thread.join();

  int played = 0;
  for (const test::RunResult& game : games) {
    if (game.status == 0) {
      ++played;
    } else {
      EXPECT_EQ(game.status, 1) << game.err;
      EXPECT_THAT(game.err, HasSubstr("is in use by another running game"));
    }
  }
  // More than one can succeed, since a game may start after another has ended and let go of the
  // folder.
  EXPECT_GE(played, 1);
  for (const test::RunResult& list : lists) EXPECT_EQ(list.status, 0) << list.err;
  for (const test::RunResult& set : sets) EXPECT_EQ(set.status, 0) << set.err;

  Snapshot after = Read(dir.Path() / "prefs.db");
  EXPECT_TRUE(after.whole);
  for (int i = 0; i < kCommands; ++i)
    EXPECT_EQ(after.values["Side" + std::to_string(i)], std::to_string(i)) << i;
  // The same values a single first start leaves, although up to 12 games started on the empty
  // folder.
  EXPECT_EQ(after.values["LevelStatusKey0"], "2");
  EXPECT_EQ(after.values["LevelStatusKey199"], "1");
  for (const std::string& name : FilesOf(dir.Path()))
    EXPECT_FALSE(name.starts_with("prefs.db.broken")) << name;
}

}  // namespace
