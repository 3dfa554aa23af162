#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "engine/prefs/Preferences.h"
#include "support/TestEngine.h"

namespace {

using engine::LogLevel;
using ::testing::HasSubstr;
using ::testing::SizeIs;

std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("prefs.db.broken-") &&
        !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
      found.push_back(entry.path());
  return found;
}

std::string Contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(Preferences, TypedValuesDefaultsAndImmediateReads) {
  test::TestEngine engine;
  engine::Preferences& prefs = engine->Prefs();
  EXPECT_EQ(prefs.GetInt("missing", 7), 7);
  EXPECT_EQ(prefs.GetFloat("missing", 0.5f), 0.5f);
  EXPECT_EQ(prefs.GetString("missing", "none"), "none");
  EXPECT_FALSE(prefs.HasKey("missing"));

  prefs.SetInt("CurrentLevelKey", 12);
  prefs.SetFloat("volume", 0.25f);
  prefs.SetString("name", "Zoë \"quoted\"");
  EXPECT_EQ(prefs.GetInt("CurrentLevelKey"), 12);  // before any commit
  EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
  EXPECT_EQ(prefs.GetString("name"), "Zoë \"quoted\"");
  // A key read as another type gives the default.
  EXPECT_EQ(prefs.GetInt("volume", -1), -1);
  EXPECT_EQ(prefs.GetString("CurrentLevelKey", "x"), "x");

  prefs.SetInt("CurrentLevelKey", 13);
  EXPECT_EQ(prefs.GetInt("CurrentLevelKey"), 13);
  prefs.DeleteKey("volume");
  EXPECT_FALSE(prefs.HasKey("volume"));
}

TEST(Preferences, CommittedWritesAndDeletesSurviveARestart) {
  test::TestEngine engine;
  engine->Prefs().SetInt("a", 1);
  engine->Prefs().SetFloat("b", 2.5f);
  engine->Prefs().SetString("c", "three");
  engine->Prefs().SetInt("gone", 4);
  engine->Frame();
  engine->Prefs().DeleteKey("gone");
  engine->Prefs().SetInt("a", 10);
  engine->Frame();
  EXPECT_EQ(engine->Prefs().PendingChanges(), 0u);

  engine.Restart();
  EXPECT_EQ(engine->Prefs().GetInt("a"), 10);
  EXPECT_EQ(engine->Prefs().GetFloat("b"), 2.5f);
  EXPECT_EQ(engine->Prefs().GetString("c"), "three");
  EXPECT_FALSE(engine->Prefs().HasKey("gone"));

  engine->Prefs().DeleteAll();
  engine->Frame();
  engine.Restart();
  EXPECT_TRUE(engine->Prefs().All().empty());
}

TEST(Preferences, CrashKeepsWhatWasCommitted) {
  test::TempDir dir;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      engine::Log log;
      log.SetEcho(false);
      engine::Preferences prefs(dir.Path() / "prefs.db", log);
      for (int i = 0; i < 50; ++i) prefs.SetInt("committed" + std::to_string(i), i);
      prefs.Commit();
      prefs.SetInt("committed0", -1);
      prefs.SetString("uncommitted", "lost");
      _exit(0);  // no destructor, no commit: as if the process died here
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));

  test::TestEngine engine(dir.Path());
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(engine->Prefs().GetInt("committed" + std::to_string(i), -9), i);
  EXPECT_FALSE(engine->Prefs().HasKey("uncommitted"));
  EXPECT_TRUE(engine.Lines().empty());
  EXPECT_TRUE(MovedAside(dir.Path()).empty());
}

TEST(Preferences, UnusableFileIsMovedAsideAndTheStoreStartsEmpty) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& file);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::filesystem::path& file) {
         std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
       }},
      {"a folder in its place",
       [](const std::filesystem::path& file) {
         std::filesystem::create_directories(file / "inside");
       }},
      {"a file without read permission",
       [](const std::filesystem::path& file) {
         std::ofstream(file) << "x";
         std::filesystem::permissions(file, std::filesystem::perms::none);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (std::string(c.what) == "a file without read permission" && geteuid() == 0)
      continue;  // permissions do not stop root
    test::TempDir dir;
    std::filesystem::path file = dir.Path() / "prefs.db";
    c.make(file);
    std::string before = std::filesystem::is_regular_file(file) ? Contents(file) : "";

    // The store itself, since an engine logs its start-up before anyone listens.
    engine::Log log;
    log.SetEcho(false);
    std::vector<engine::LogLine> logged;
    log.AddListener([&](const engine::LogLine& line) { logged.push_back(line); });
    {
      engine::Preferences prefs(file, log);
      EXPECT_TRUE(prefs.All().empty());
      prefs.SetInt("after", 1);
      prefs.Commit();
    }
    auto aside = MovedAside(dir.Path());
    ASSERT_THAT(aside, SizeIs(1));
    if (!before.empty()) {
      std::filesystem::permissions(aside[0], std::filesystem::perms::owner_read);
      EXPECT_EQ(Contents(aside[0]), before);
    }
    ASSERT_THAT(logged, SizeIs(1));
    EXPECT_EQ(logged[0].level, LogLevel::Error);
    EXPECT_THAT(logged[0].message,
                HasSubstr("Preference store " + file.string() + " could not be read"));
    EXPECT_THAT(logged[0].message, HasSubstr("moved it to " + aside[0].string()));

    // The fresh store works.
    engine::Preferences reopened(file, log);
    EXPECT_EQ(reopened.GetInt("after"), 1);
    EXPECT_THAT(logged, SizeIs(1));
  }
}

TEST(Preferences, ABrokenFileNeverReplacesAnEarlierOneMovedAside) {
  test::TempDir dir;
  std::filesystem::path file = dir.Path() / "prefs.db";
  engine::Log log;
  log.SetEcho(false);
  for (const char* garbage : {"first broken store", "second broken store"}) {
    {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(2048, '#') << garbage;
    }
    engine::Preferences prefs(file, log);  // both within the same second
  }
  auto aside = MovedAside(dir.Path());
  ASSERT_THAT(aside, SizeIs(2));
  std::string both = Contents(aside[0]) + Contents(aside[1]);
  EXPECT_THAT(both, HasSubstr("first broken store"));
  EXPECT_THAT(both, HasSubstr("second broken store"));
}

TEST(Preferences, RowWithoutAKeyIsSkippedAndTheRestIsRead) {
  test::TempDir dir;
  std::filesystem::path file = dir.Path() / "prefs.db";
  {
    engine::Log log;
    log.SetEcho(false);
    engine::Preferences prefs(file, log);
    prefs.SetInt("kept", 3);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES (NULL, 0, 5)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  test::TestEngine engine(dir.Path());
  EXPECT_EQ(engine->Prefs().GetInt("kept"), 3);
  EXPECT_THAT(engine->Prefs().All(), SizeIs(1));
}

}  // namespace
