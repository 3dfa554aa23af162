/*
 * Runs the prefs command and the headless game on temporary folders and compares exit status,
 * output and error text. A refused command line is expected to end with 2, a store or folder that
 * cannot be used with 1. Several tests make the store unusable by putting a folder where prefs.db
 * belongs; another holds the folder's lock in the test process while the executable runs.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/FolderLock.h"
#include "support/RunGame.h"
#include "support/TestEngine.h"

namespace {

using test::Quote;
using test::RunGame;
using ::testing::HasSubstr;

std::string DataDir(const test::TempDir& dir) {
  return " --data-dir " + Quote(dir.Path().string());
}

TEST(PrefsCommand, ListingEscapesWhatCouldForgeALine) {
  test::TempDir dir;
  ASSERT_EQ(RunGame("prefs set " + Quote("a=b") + " " + Quote("x\nLastLevelKey=200\\") +
                    " --string" + DataDir(dir))
                .status,
            0);
  ASSERT_EQ(RunGame("prefs set " + Quote("bell\x07") + " 3" + DataDir(dir)).status, 0);
  test::RunResult list = RunGame("prefs" + DataDir(dir));
  EXPECT_EQ(list.status, 0);
  // One entry must stay one line. The key a=b is printed as a\=b, the newline in the value as \n
  // and its last backslash doubled; the = inside the value stays as it is. The byte 7 becomes
  // \x07.
  EXPECT_EQ(list.out, "a\\=b=x\\nLastLevelKey=200\\\\\nbell\\x07=3\n");
  EXPECT_EQ(RunGame("prefs get " + Quote("a=b") + DataDir(dir)).out, "x\\nLastLevelKey=200\\\\\n");
}

TEST(PrefsCommand, RefusesNaNAndAnEmptyDataFolderName) {
  test::TempDir dir;
  for (const char* nan : {"nan", "-nan", "NAN"}) {
    test::RunResult set =
        RunGame(std::string("prefs set speed ") + nan + " --float" + DataDir(dir));
    EXPECT_EQ(set.status, 2) << nan;
    EXPECT_THAT(set.err, HasSubstr("is not a number")) << nan;
  }
  // The listing is taken before inf is stored, so it is empty only if none of the refused values
  // was written. Infinity, unlike NaN, is accepted.
  EXPECT_EQ(RunGame("prefs" + DataDir(dir)).out, "");
  EXPECT_EQ(RunGame("prefs set speed inf --float" + DataDir(dir)).status, 0);

  for (const char* command : {"prefs", "--headless --frames 1"}) {
    test::RunResult run = RunGame(std::string(command) + " --data-dir ''");
    EXPECT_EQ(run.status, 2) << command;
    EXPECT_THAT(run.err, HasSubstr("--data-dir needs a folder, got an empty name")) << command;
  }
}

// Each command says why and fails; nothing is moved, made or replaced in the folder.
TEST(PrefsCommand, AnUnusableStoreOrFolderFailsWithAMessage) {
  test::TempDir dir;
  // The folder cannot be opened as a file, and its child keeps a plain removal of an empty folder
  // from clearing it away.
  std::filesystem::create_directories(dir.Path() / "prefs.db" / "inside");
  // One byte over the 255 that the message names. The path after it fails differently: it leads
  // through a plain file as if that were a folder.
  std::string longName(256, 'n');
  std::filesystem::path throughFile = dir.Path() / "plain" / "data";
  { std::ofstream(dir.Path() / "plain") << "a file, not a folder"; }
  struct Case {
    std::string dataDir;
    std::string message;
  };
  const Case cases[] = {
      {dir.Path().string(), "cannot use " + (dir.Path() / "prefs.db").string() + ": "},
      {(dir.Path() / longName).string(), "is longer than 255 bytes"},
      {throughFile.string(), "cannot be inspected"},
  };
  for (const Case& c : cases) {
    for (const char* command : {"prefs", "prefs get LastLevelKey", "prefs set LastLevelKey 3"}) {
      SCOPED_TRACE(std::string(command) + " on " + c.dataDir.substr(0, 80));
      test::RunResult run = RunGame(std::string(command) + " --data-dir " + Quote(c.dataDir));
      EXPECT_EQ(run.status, 1);
      EXPECT_THAT(run.err, HasSubstr(c.message));
      EXPECT_EQ(run.out, "");
    }
  }
  std::vector<std::string> names;
  // Looked at once after all nine runs, so whatever one of them left would show. The iteration
  // order is unspecified, hence the unordered match.
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    names.push_back(entry.path().filename().string());
  EXPECT_THAT(names, ::testing::UnorderedElementsAre("prefs.db", "plain"));
}

TEST(GameRun, UnsavedProgressAtQuitFailsAHeadlessRun) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "prefs.db" / "inside");
  test::RunResult run = RunGame("--headless --frames 5" + DataDir(dir));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("could not be opened"));
  // The failed opening alone is not the whole report: the run must also say at its end that
  // changes were lost, and fail for it.
  EXPECT_THAT(run.err, HasSubstr("changed keys could not be saved and are lost"));
}

TEST(GameRun, ADataFolderThatCannotBeUsedIsReported) {
  test::TempDir dir;
  test::RunResult run = RunGame("--headless --frames 5 --data-dir " +
                                Quote((dir.Path() / std::string(300, 'x')).string()));
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.err, HasSubstr("is longer than 255 bytes"));
}

TEST(GameRun, ASecondGameOnTheSameFolderIsTurnedAway) {
  test::TempDir dir;
  std::string error;
  // The lock belongs to this process, so the executable meets it as held by another one.
  auto lock = engine::FolderLock::Take(dir.Path(), error);
  ASSERT_TRUE(lock) << error;
  test::RunResult second = RunGame("--headless --frames 5" + DataDir(dir));
  EXPECT_EQ(second.status, 1);
  EXPECT_THAT(second.err, HasSubstr("is in use by another running game"));
  // The refusal has to come before the store is created.
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "prefs.db"));
  // The support command works beside a running game.
  EXPECT_EQ(RunGame("prefs set CurrentLevelKey 4" + DataDir(dir)).status, 0);
  // Releasing the lock lets the same command succeed. The 4 read afterwards shows that the value
  // set beside the lock survived a whole game run.
  lock.reset();
  EXPECT_EQ(RunGame("--headless --frames 5" + DataDir(dir)).status, 0);
  EXPECT_EQ(RunGame("prefs get CurrentLevelKey" + DataDir(dir)).out, "4\n");
}

}  // namespace
