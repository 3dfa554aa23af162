/*
 * Exercises a typed key-value store kept in a SQLite file, from plain reads and writes to crashes,
 * failing disks, locks and foreign table layouts. A write is readable at once but stays pending
 * until a frame, commit, flush or close saves it. Many tests therefore close the store in an inner
 * block and then reopen the file or compare its contents to learn what was really saved. Helpers
 * prepare stores, inject file faults, run SQL from outside and find files moved aside. The
 * injected faults are shared state, so they must be reset after use.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/prefs/Preferences.h"
#include "support/FaultyFiles.h"
#include "support/TestEngine.h"

namespace {

using engine::LogLevel;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// Lists the broken stores that were renamed within the directory. SQLite's -wal and -shm companion
// files are left out so that one moved store counts once. The order of the result is unspecified,
// as it is for directory_iterator.
std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("prefs.db.broken-") &&
        !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
      found.push_back(entry.path());
  return found;
}

// Reads in binary mode so that two results can be compared byte for byte. A file that cannot be
// opened gives an empty string.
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
  // Quotes and a non-ASCII letter have to come back unchanged.
  prefs.SetString("name", "Zoë \"quoted\"");
  EXPECT_EQ(prefs.GetInt("CurrentLevelKey"), 12);  // before any commit
  EXPECT_EQ(prefs.GetFloat("volume"), 0.25f);
  EXPECT_EQ(prefs.GetString("name"), "Zoë \"quoted\"");
  // A key read as another type gives the default.
  EXPECT_EQ(prefs.GetInt("volume", -1), -1);
  // The mismatch is tried in both directions: a float read as an int above, and an int read as a
  // string here.
  EXPECT_EQ(prefs.GetString("CurrentLevelKey", "x"), "x");

  prefs.SetInt("CurrentLevelKey", 13);
  EXPECT_EQ(prefs.GetInt("CurrentLevelKey"), 13);
  prefs.DeleteKey("volume");
  EXPECT_FALSE(prefs.HasKey("volume"));

  // SQLite would keep NaN as NULL and give back 0.
  prefs.SetFloat("speed", 1.5f);
  // The refused write must leave the earlier 1.5 in place and not remove the key.
  prefs.SetFloat("speed", std::nanf(""));
  EXPECT_EQ(prefs.GetFloat("speed"), 1.5f);
  EXPECT_TRUE(engine.Logged(LogLevel::Error,
                            "Preference \"speed\": NaN cannot be stored; kept the old value"));
}

TEST(Preferences, CommittedWritesAndDeletesSurviveARestart) {
  test::TestEngine engine;
  engine->Prefs().SetInt("a", 1);
  engine->Prefs().SetFloat("b", 2.5f);
  engine->Prefs().SetString("c", "three");
  engine->Prefs().SetInt("gone", 4);
  // This frame commits "gone" to the file. The delete that follows therefore has to remove a
  // stored row and not merely cancel a pending write.
  engine->Frame();
  engine->Prefs().DeleteKey("gone");
  engine->Prefs().SetInt("a", 10);
  engine->Frame();
  EXPECT_EQ(engine->Prefs().PendingChanges(), 0u);

  // The restarted engine has to load its values from the file, so these reads show what was saved
  // and not what was held in memory.
  engine.Restart();
  EXPECT_EQ(engine->Prefs().GetInt("a"), 10);
  EXPECT_EQ(engine->Prefs().GetFloat("b"), 2.5f);
  EXPECT_EQ(engine->Prefs().GetString("c"), "three");
  EXPECT_FALSE(engine->Prefs().HasKey("gone"));

  // Clearing the store must reach the file as well, so it goes through a frame and a restart
  // before the check.
  engine->Prefs().DeleteAll();
  engine->Frame();
  engine.Restart();
  EXPECT_TRUE(engine->Prefs().All().empty());
}

TEST(Preferences, CrashKeepsWhatWasCommitted) {
  test::TempDir dir;
  // A real child process is used because the store must vanish without its destructor running,
  // which would save the pending changes. The parent creates its own engine after the child has
  // ended.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    {
      engine::Log log;
      log.SetEcho(false);
      engine::Preferences prefs(dir.Path() / "prefs.db", log);
      for (int i = 0; i < 50; ++i) prefs.SetInt("committed" + std::to_string(i), i);
      prefs.Commit();
      // Both changes come after the commit and must be lost: one overwrites a committed key, the
      // other adds a new one.
      prefs.SetInt("committed0", -1);
      prefs.SetString("uncommitted", "lost");
      _exit(0);  // no destructor, no commit: as if the process died here
    }
  }
  int status = 0;
  // The parent waits so that the child is finished with the file before it is opened again.
  // WIFEXITED then tells a planned exit from death by a signal.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));

  test::TestEngine engine(dir.Path());
  // The default of -9 matches none of the stored numbers, so a missing key cannot pass for a
  // stored 0. Key 0 must still hold 0 and not the uncommitted -1.
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(engine->Prefs().GetInt("committed" + std::to_string(i), -9), i);
  EXPECT_FALSE(engine->Prefs().HasKey("uncommitted"));
  EXPECT_TRUE(engine.Lines().empty());
  EXPECT_TRUE(MovedAside(dir.Path()).empty());
}

// The store itself, since an engine logs its start-up before anyone listens.
struct LoggedStore {
  engine::Log log;
  std::vector<engine::LogLine> lines;
  LoggedStore() {
    log.SetEcho(false);
    // The listener captures this, so the object has to stay where it was built. A copy's listener
    // would still write to the original.
    log.AddListener([this](const engine::LogLine& line) { lines.push_back(line); });
  }
  // Looks for the text anywhere in the message, but accepts error lines only.
  bool Logged(const std::string& text) const {
    for (const auto& line : lines)
      if (line.level == LogLevel::Error && line.message.find(text) != std::string::npos)
        return true;
    return false;
  }
};

// Stores opened with these options do their file access through the fault-injecting SQLite layer,
// which is how test::Faults() reaches them.
engine::Preferences::Options Faulty() {
  return {test::FaultyVfs(), 50};
}

// Clears the injected faults however a test ends.
struct FaultScope {
  // Faults() gives access to one shared record, so scopes must not be nested: the inner one would
  // clear the faults of the outer one.
  explicit FaultScope(test::FileFaults faults) { test::Faults() = faults; }
  ~FaultScope() { test::Faults() = {}; }
};

// Writes the keys with values counting from 1 in the order given, so {"LastLevelKey",
// "LevelStatusKey0"} stores 1 and 2. There is no explicit commit; the store saves when it is
// destroyed at the end.
void MakeStore(const std::filesystem::path& file, std::initializer_list<const char*> keys) {
  engine::Log log;
  log.SetEcho(false);
  engine::Preferences prefs(file, log);
  int n = 0;
  for (const char* key : keys) prefs.SetInt(key, ++n);
}

// Changes the file through a separate SQLite connection, past the preference code. A failed ASSERT
// in here ends this helper but not the calling test. Freeing a null error text is allowed by
// SQLite.
void Sql(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
      << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// Every schema entry and every row, as text.
std::string Dump(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string out;
  // The file is opened read-only so that taking a dump cannot create or alter it. A failed open
  // gives an empty string.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return "";
  // The plus sign turns the lambda into the plain function pointer that sqlite3_exec takes. The
  // target string travels through the void pointer, and returning 0 tells SQLite to go on with the
  // next row.
  auto collect = +[](void* into, int n, char** values, char**) {
    auto& text = *static_cast<std::string*>(into);
    for (int i = 0; i < n; ++i) text += std::string(values[i] ? values[i] : "NULL") + "|";
    text += "\n";
    return 0;
  };
  std::string tables;
  sqlite3_exec(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name", collect, &out,
               nullptr);
  sqlite3_exec(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", collect,
               &tables, nullptr);
  // The collected names look like "prefs|\n". For that text the name ends at 5 and the next search
  // starts at 7, past the two separator characters, which is also the end of the string.
  for (size_t at = 0; at < tables.size();) {
    size_t end = tables.find("|\n", at);
    std::string select = "SELECT * FROM \"" + tables.substr(at, end - at) + "\"";
    sqlite3_exec(db, select.c_str(), collect, &out, nullptr);
    at = end + 2;
  }
  sqlite3_close(db);
  return out;
}

TEST(Preferences, OnlyACorruptFileIsMovedAsideForAFreshStore) {
  struct Case {
    const char* what;
    void (*make)(const std::filesystem::path& file);
  };
  const Case cases[] = {
      {"garbage bytes",
       [](const std::filesystem::path& file) {
         std::ofstream(file, std::ios::binary) << std::string(4096, '\x5a') << "not a database";
       }},
      {"a database cut short",
       [](const std::filesystem::path& file) {
         {
           engine::Log log;
           log.SetEcho(false);
           engine::Preferences prefs(file, log);
           // Many rows spread the database over a number of pages, so cutting it in half takes
           // away pages it still refers to.
           for (int i = 0; i < 2000; ++i) prefs.SetString("key" + std::to_string(i), "value");
         }
         // The block above has closed the store, so its size is final before half of it is cut
         // off.
         std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::filesystem::path file = dir.Path() / "prefs.db";
    c.make(file);
    // The bytes are kept from before the store is opened, to show later that the file was moved
    // without being changed.
    std::string before = Contents(file);

    LoggedStore store;
    {
      engine::Preferences prefs(file, store.log);
      // After the move the store must be fully usable: readable, empty and able to save.
      EXPECT_TRUE(prefs.Readable());
      EXPECT_TRUE(prefs.All().empty());
      prefs.SetInt("after", 1);
      EXPECT_TRUE(prefs.Flush());
    }
    auto aside = MovedAside(dir.Path());
    ASSERT_THAT(aside, SizeIs(1));
    EXPECT_EQ(Contents(aside[0]), before);
    // One line has to say both that the file could not be read and where it went.
    ASSERT_THAT(store.lines, SizeIs(1));
    EXPECT_THAT(store.lines[0].message,
                HasSubstr("Preference store " + file.string() + " could not be read"));
    EXPECT_THAT(store.lines[0].message, HasSubstr("moved it to " + aside[0].string()));

    // Opening the replacement must add no second message and move nothing, since it is a good
    // store.
    engine::Preferences reopened(file, store.log);
    EXPECT_EQ(reopened.GetInt("after"), 1);
    EXPECT_THAT(store.lines, SizeIs(1));
  }
}

// A healthy store that cannot be reached now is never moved, replaced or written over.
TEST(Preferences, AStoreThatCannotBeOpenedIsLeftAsItIsAndNothingIsSaved) {
  struct Case {
    const char* what;
    bool healthyStore;  // a store with progress is there beforehand
    test::FileFaults faults;
    bool folderInPlace = false;
  };
  // Some cases start with a saved store and others with none, because a failed first start must be
  // handled as carefully as lost access to existing progress.
  const Case cases[] = {
      {"a read error", true, {.read = SQLITE_IOERR_READ}},
      {"a full disk at the first start", false, {.write = SQLITE_FULL}},
      {"a read-only folder", true, {.readOnly = true}},
      {"a read-only folder at the first start", false, {.readOnly = true}},
      {"a folder in its place", false, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::filesystem::path file = dir.Path() / "prefs.db";
    if (c.healthyStore) MakeStore(file, {"LastLevelKey", "LevelStatusKey0"});
    // The folder gets a child so that it is not empty and cannot be cleared away by a plain
    // remove.
    if (c.folderInPlace) std::filesystem::create_directories(file / "inside");
    std::string before = c.healthyStore ? Contents(file) : "";

    // Declared outside the block so that its log outlives the store and its lines can be read
    // after the store has closed.
    LoggedStore store;
    {
      // Declared before the store and so destroyed after it, which keeps the faults active while
      // the store closes.
      FaultScope faults(c.faults);
      engine::Preferences prefs(file, store.log, Faulty());
      EXPECT_FALSE(prefs.Readable());
      EXPECT_FALSE(prefs.Problem().empty());
      EXPECT_TRUE(prefs.All().empty());
      prefs.SetInt("LastLevelKey", 1);
      prefs.Commit();
      // The failed commit must keep the change and count it as pending, not drop it quietly.
      EXPECT_EQ(prefs.PendingChanges(), 1u);
      EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_TRUE(store.Logged("Preference store " + file.string() + " could not be opened"));
    EXPECT_TRUE(store.Logged("1 changed keys could not be saved and are lost"));
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    if (c.healthyStore) {
      // The refused write used 1, the same value MakeStore gave this key, so the byte comparison
      // is what shows that nothing got through.
      EXPECT_EQ(Contents(file), before);
      engine::Preferences reopened(file, store.log);
      EXPECT_EQ(reopened.GetInt("LastLevelKey"), 1);
      EXPECT_EQ(reopened.GetInt("LevelStatusKey0"), 2);
    }
  }
}

TEST(Preferences, FailedWritesStayPendingAndAreSavedAtALaterCommit) {
  struct Case {
    const char* what;
    test::FileFaults faults;
  };
  // These faults hit writing and syncing but not reading. Unlike in the test above, the store
  // therefore opens, reports itself readable and gives its old value.
  const Case cases[] = {
      {"a full disk", {.write = SQLITE_FULL}},
      {"a write error", {.write = SQLITE_IOERR_WRITE}},
      {"a failing fsync", {.sync = SQLITE_IOERR_FSYNC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::filesystem::path file = dir.Path() / "prefs.db";
    MakeStore(file, {"kept"});
    LoggedStore store;
    {
      FaultScope faults(c.faults);
      engine::Preferences prefs(file, store.log, Faulty());
      EXPECT_TRUE(prefs.Readable()) << prefs.Problem();
      EXPECT_EQ(prefs.GetInt("kept"), 1);
      prefs.SetInt("CurrentLevelKey", 5);
      // Repeated commits of the same change must neither add to the pending count nor log the
      // failure again.
      for (int i = 0; i < 3; ++i) prefs.Commit();
      EXPECT_EQ(prefs.PendingChanges(), 1u);
      EXPECT_EQ(store.lines.size(), 1u) << "a lasting failure is reported once";
      EXPECT_TRUE(store.Logged("Could not save preferences to " + file.string()));
      // The faults end while the store is still open. The same object must recover, and the newer
      // value 6 must replace the pending 5.
      test::Faults() = {};
      prefs.SetInt("CurrentLevelKey", 6);
      EXPECT_TRUE(prefs.Flush());
    }
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    engine::Preferences reopened(file, store.log);
    EXPECT_EQ(reopened.GetInt("kept"), 1);
    EXPECT_EQ(reopened.GetInt("CurrentLevelKey"), 6);
  }
}

TEST(Preferences, ACommitWaitsForAnotherWriterAndRetriesLater) {
  test::TempDir dir;
  std::filesystem::path file = dir.Path() / "prefs.db";
  MakeStore(file, {"kept"});
  LoggedStore store;
  engine::Preferences prefs(file, store.log, {"", 50});
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // BEGIN IMMEDIATE takes SQLite's write lock right away instead of at the first write, so the
  // commit below is certain to find it taken.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  prefs.SetInt("CurrentLevelKey", 3);
  prefs.Commit();
  EXPECT_EQ(prefs.PendingChanges(), 1u);
  EXPECT_TRUE(store.Logged("database is locked"));
  sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The key is not set again, so this succeeds only if the change from the failed commit was kept.
  EXPECT_TRUE(prefs.Flush());
  EXPECT_TRUE(MovedAside(dir.Path()).empty());
  engine::Preferences reopened(file, store.log);
  EXPECT_EQ(reopened.GetInt("CurrentLevelKey"), 3);
}

// Layouts this code did not write: what can be read is read, and the file is never replaced.
TEST(Preferences, AnUnknownLayoutIsReadIfPossibleAndNeverReplaced) {
  struct Case {
    const char* what;
    const char* sql;
    bool readable;
  };
  // With renamed columns there is no key column to look up, so nothing can be read. The other
  // layouts keep key and value and give 12. Writing fails in them all, for example because the
  // extra NOT NULL column has no default, because SQLite does not insert into a plain view, or
  // because the trigger aborts.
  const Case cases[] = {
      {"renamed columns",
       "CREATE TABLE prefs (name TEXT PRIMARY KEY, type INTEGER, data);"
       "INSERT INTO prefs VALUES ('LastLevelKey', 0, 12);",
       false},
      {"no kind column",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"
       "INSERT INTO prefs VALUES ('LastLevelKey', 12), ('volume', 0.5), ('name', 'x');",
       true},
      {"a later NOT NULL column",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value, "
       "changed INTEGER NOT NULL); INSERT INTO prefs VALUES ('LastLevelKey', 0, 12, 1);",
       true},
      {"a view",
       "CREATE TABLE store (key TEXT, kind INTEGER, value);"
       "INSERT INTO store VALUES ('LastLevelKey', 0, 12);"
       "CREATE VIEW prefs AS SELECT key, kind, value FROM store;",
       true},
      {"a trigger that refuses writes",
       "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
       "INSERT INTO prefs VALUES ('LastLevelKey', 0, 12);"
       "CREATE TRIGGER frozen BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'frozen'); END;",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    std::filesystem::path file = dir.Path() / "prefs.db";
    Sql(file, c.sql);
    std::string dump = Dump(file);
    // Guards the comparison at the end: if the setup had failed, two empty dumps would be equal.
    ASSERT_THAT(dump, HasSubstr("LastLevelKey"));
    LoggedStore store;
    {
      engine::Preferences prefs(file, store.log, {"", 50});
      EXPECT_EQ(prefs.Readable(), c.readable);
      // An unreadable layout behaves like a missing key and gives the default.
      EXPECT_EQ(prefs.GetInt("LastLevelKey", -1), c.readable ? 12 : -1);
      // One change replaces a key that is there and the other adds a new one, so both kinds of
      // write are refused and counted.
      prefs.SetInt("LastLevelKey", 1);
      prefs.SetInt("LevelStatusKey0", 2);
      EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_TRUE(store.Logged("2 changed keys could not be saved and are lost"));
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    // The dump covers schema and rows, so an added column or just one of the two keys getting
    // through would show.
    EXPECT_EQ(Dump(file), dump);
  }
}

TEST(Preferences, ABrokenFileNeverReplacesAnEarlierOneMovedAside) {
  test::TempDir dir;
  std::filesystem::path file = dir.Path() / "prefs.db";
  engine::Log log;
  log.SetEcho(false);
  for (const char* garbage : {"first broken store", "second broken store"}) {
    {
      // In the second round this overwrites the fresh store that the first round left behind, so
      // the same path is broken twice.
      std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(2048, '#') << garbage;
    }
    engine::Preferences prefs(file, log);  // both within the same second
  }
  auto aside = MovedAside(dir.Path());
  ASSERT_THAT(aside, SizeIs(2));
  // The directory listing has no fixed order, so the two contents are joined before the search.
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
  // SQLite allows NULL in a TEXT primary key unless the column is declared NOT NULL, so such a row
  // can be put in from outside.
  EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES (NULL, 0, 5)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  test::TestEngine engine(dir.Path());
  EXPECT_EQ(engine->Prefs().GetInt("kept"), 3);
  // The row without a key must not appear under an empty name either, so the count is checked too.
  EXPECT_THAT(engine->Prefs().All(), SizeIs(1));
}

}  // namespace
