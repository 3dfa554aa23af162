/*
 * Keeps all preferences in a map in memory and mirrors changes to an SQLite table. Opening checks
 * the file and loads every row; getters then read only the map, while setters and deletions change
 * it and note the key as dirty. A commit writes the dirty keys in one transaction and clears them
 * only on success. The destructor flushes before it closes, since the flush needs the open
 * connection.
 */
#include "engine/prefs/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <system_error>
#include <thread>

namespace engine {

namespace {

// Value kinds as stored in the table's kind column.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Owns a prepared statement and finalizes it at the end of its scope. TryOpen's statements are
// therefore gone before Open calls Close; sqlite3_close refuses a connection that still has
// statements.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  bool Ok() const { return rc_ == SQLITE_OK; }
  int Rc() const { return rc_; }
  sqlite3_stmt* operator*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_ = SQLITE_ERROR;
};

int Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Strips the detail from an extended result code, which TryOpen switches on: SQLITE_IOERR_FSYNC is
// 1034, and 1034 & 0xff is 10, SQLITE_IOERR.
int Primary(int rc) {
  return rc & 0xff;
}

bool IsCorrupt(int rc) {
  return Primary(rc) == SQLITE_CORRUPT || Primary(rc) == SQLITE_NOTADB;
}

bool IsBusy(int rc) {
  return Primary(rc) == SQLITE_BUSY || Primary(rc) == SQLITE_LOCKED;
}

// A NULL column gives a null pointer, which std::string must not be built from; it reads as empty
// text.
std::string Text(sqlite3_stmt* stmt, int column) {
  const unsigned char* text = sqlite3_column_text(stmt, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, Log& log, Options options)
    : file_(std::move(file)), log_(log), options_(std::move(options)) {
  Open();
}

Preferences::~Preferences() {
  Flush();
  Close();
}

// Also needed after a failed open, because SQLite usually hands out a handle even then. Closing
// null does nothing, and the null db_ left behind makes Commit return early.
void Preferences::Close() {
  sqlite3_close(db_);
  db_ = nullptr;
}

// Tries until the store opens or the failure is final. A busy file is retried every 10 ms until
// the deadline, 4 seconds with the default timeout of 2000 ms; the deadline is checked between
// tries, so a try under way may overrun it. A corrupt file is moved aside once, and the next round
// creates a new one.
void Preferences::Open() {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  std::string why;
  bool movedAside = false;
  // Another process may hold the file for a moment (its own start or a commit).
  auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(2 * options_.busyTimeoutMs);
  for (;;) {
    int rc = ec ? SQLITE_CANTOPEN : TryOpen(why);
    if (rc == SQLITE_OK) return;
    if (ec) why = "its folder cannot be made: " + ec.message();
    // Comes before MoveAside, so that the files are renamed with no connection of ours open on
    // them.
    Close();
    // A load that failed halfway may have left rows here, and the next try must start empty.
    values_.clear();
    if (IsBusy(rc) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    // The flag stops an endless cycle: if the fresh file is reported corrupt too, the code falls
    // through to the final error.
    if (IsCorrupt(rc) && !movedAside) {
      movedAside = true;
      if (MoveAside(why)) continue;
      problem_ = why;
      return;
    }
    problem_ = why;
    log_.Error("Preference store " + file_.string() + " could not be opened (" + why +
               "); it is left as it is and nothing will be saved this run");
    return;
  }
}

// The steps that may fail; an error code classifies the failure for Open.
int Preferences::TryOpen(std::string& why) {
  int rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           options_.vfs.empty() ? nullptr : options_.vfs.c_str());
  // Takes the message while the connection still holds it; without a handle only the code's
  // general text is available.
  auto fail = [&](int code) {
    why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return code;
  };
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  // SQLite itself waits this long for a lock before it reports busy.
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  // A store that cannot be written can still be read: its commits fail later and stay pending.
  rc = Exec(db_, "PRAGMA journal_mode=WAL");
  // Other failures to switch the journal mode are let through, so a store that can only be read
  // still loads.
  if (IsCorrupt(rc) || IsBusy(rc)) return fail(rc);
  // Each commit reaches the disk, so a failing fsync fails it and the changes stay pending;
  // commits that write anything are rare (a key changed in the frame), so this costs little.
  Exec(db_, "PRAGMA synchronous=FULL");

  // The check yields the single row "ok" for a sound file, otherwise rows that describe the
  // damage; the first of them is enough to reject it.
  Statement check(db_, "PRAGMA quick_check");
  if (!check.Ok()) return fail(check.Rc());
  rc = sqlite3_step(*check);
  if (rc != SQLITE_ROW) return fail(rc);
  if (std::string verdict = Text(*check, 0); verdict != "ok") {
    why = "damaged: " + verdict;
    return SQLITE_CORRUPT;
  }

  Statement exists(db_, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'");
  if (!exists.Ok()) return fail(exists.Rc());
  rc = sqlite3_step(*exists);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail(rc);
  // No row means no table yet. IF NOT EXISTS covers another process creating it between the lookup
  // and this statement.
  if (rc == SQLITE_DONE) {
    rc = Exec(db_,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
              "value)");
    if (rc != SQLITE_OK) return fail(rc);
  }

  rc = LoadAll();
  if (rc == SQLITE_OK) {
    readable_ = writable_ = true;
    return SQLITE_OK;
  }
  // SQLITE_ERROR is what a missing column gives when the query is prepared. Other codes, such as
  // busy or an I/O error, go back to Open to be classified.
  if (Primary(rc) != SQLITE_ERROR) return fail(rc);
  values_.clear();
  // Another layout (a later version's, or an edited file): read what it holds, never replace it.
  if (LoadForeign() != SQLITE_OK) {
    why = "its table of preferences has a layout this version cannot read";
    values_.clear();
    return SQLITE_ERROR;
  }
  // writable_ stays false, so Commit never touches the file, yet SQLITE_OK tells Open to keep the
  // values that were read.
  readable_ = true;
  problem_ = "its table of preferences has a layout this version does not know";
  log_.Error("Preference store " + file_.string() + ": " + problem_ +
             "; read what it holds, and nothing will be saved to it");
  return SQLITE_OK;
}

// Keeps the unreadable file (and its journal) for inspection and starts afresh.
bool Preferences::MoveAside(const std::string& reason) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  // A second broken store within the same second must not replace the first.
  std::error_code ec;
  std::filesystem::path aside = file_;
  aside += ".broken-" + std::to_string(stamp);
  // With stamp 1000 the first name ends in ".broken-1000", the next in ".broken-1000-2", then
  // "-3". An error from exists ends the search and skips the rename.
  for (int n = 2; std::filesystem::exists(aside, ec) && !ec; ++n) {
    aside = file_;
    aside += ".broken-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  if (!ec) std::filesystem::rename(file_, aside, ec);
  if (ec) {
    log_.Error("Preference store " + file_.string() + " could not be read (" + reason +
               ") nor moved aside (" + ec.message() + "); nothing will be saved this run");
    return false;
  }
  // The journal belongs to the old database and must not lie beside the fresh one under its name.
  // A side file that doesn't exist only sets ec, which is not read again.
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    std::filesystem::rename(side, sideAside, ec);
  }
  log_.Error("Preference store " + file_.string() + " could not be read (" + reason +
             "); moved it to " + aside.string() + " and started a fresh store");
  return true;
}

int Preferences::LoadAll() {
  Statement select(db_, "SELECT key, kind, value FROM prefs");
  if (!select.Ok()) return select.Rc();
  int rc;
  while ((rc = sqlite3_step(*select)) == SQLITE_ROW) {
    if (sqlite3_column_type(*select, 0) == SQLITE_NULL) {
      // only an edited file has one; the other rows are still good
      log_.Warning("Preference store " + file_.string() + ": skipped a value without a key");
      continue;
    }
    std::string key = Text(*select, 0);
    switch (sqlite3_column_int(*select, 1)) {
      case kInt:
        values_[key] = sqlite3_column_int(*select, 2);
        break;
      case kFloat:
        // Each float was widened to a double when written, so narrowing it gives back the same
        // value.
        values_[key] = static_cast<float>(sqlite3_column_double(*select, 2));
        break;
      // Takes kString and also any kind number not known here, read as text.
      default:
        values_[key] = Text(*select, 2);
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Without a kind column the stored type of each value tells what it is.
int Preferences::LoadForeign() {
  // Without the kind column, integers load as int, reals as float and everything else as text.
  // Rows without a key are skipped.
  Statement select(db_, "SELECT key, value FROM prefs");
  if (!select.Ok()) return select.Rc();
  int rc;
  while ((rc = sqlite3_step(*select)) == SQLITE_ROW) {
    if (sqlite3_column_type(*select, 0) == SQLITE_NULL) continue;
    std::string key = Text(*select, 0);
    switch (sqlite3_column_type(*select, 1)) {
      case SQLITE_INTEGER:
        values_[key] = sqlite3_column_int(*select, 1);
        break;
      case SQLITE_FLOAT:
        values_[key] = static_cast<float>(sqlite3_column_double(*select, 1));
        break;
      default:
        values_[key] = Text(*select, 1);
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The result is null both for a missing key and for a value of another type, with no conversion:
// after SetInt("x", 3), GetFloat("x", 1.5f) returns 1.5.
template <class T>
static const T* Find(const std::map<std::string, Preferences::Value, std::less<>>& values,
                     std::string_view key) {
  auto it = values.find(key);
  return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
  const int* v = Find<int>(values_, key);
  return v ? *v : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = Find<float>(values_, key);
  return v ? *v : defaultValue;
}

std::string Preferences::GetString(std::string_view key, const std::string& defaultValue) const {
  const std::string* v = Find<std::string>(values_, key);
  return v ? *v : defaultValue;
}

void Preferences::Set(std::string_view key, Value value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Setting the same value every frame thus causes no writes. The variant compares the type too,
    // so int 1 replaced by float 1 counts as a change.
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    values_.emplace(std::string(key), std::move(value));
  }
  dirty_.emplace(key);
}

void Preferences::SetInt(std::string_view key, int value) {
  Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
  // NaN also never equals itself, so Set would mark the key dirty on every call.
  if (std::isnan(value)) {
    log_.Error("Preference \"" + std::string(key) + "\": NaN cannot be stored; kept the old value");
    return;
  }
  Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string value) {
  Set(key, std::move(value));
}

bool Preferences::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // An absent key has no value to remove, and a deletion still waiting for a commit is already in
  // dirty_.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.emplace(key);
}

void Preferences::DeleteAll() {
  // The keys must be noted before the map is cleared, as WriteDirty learns from them which rows to
  // delete.
  for (const auto& [key, value] : values_) dirty_.insert(key);
  values_.clear();
}

std::vector<Preferences::Entry> Preferences::All() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

// A dirty key found in values_ is inserted or replaced; one that is gone from there is deleted,
// which also succeeds when the file never had it. An early return after BEGIN leaves the
// transaction open, and Commit rolls it back.
int Preferences::WriteDirty() {
  Statement upsert(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)");
  if (!upsert.Ok()) return upsert.Rc();
  Statement remove(db_, "DELETE FROM prefs WHERE key = ?");
  if (!remove.Ok()) return remove.Rc();
  // Takes the write lock at once, so a competing writer shows up here and not halfway through the
  // keys.
  if (int rc = Exec(db_, "BEGIN IMMEDIATE"); rc != SQLITE_OK) return rc;
  for (const std::string& key : dirty_) {
    auto found = values_.find(key);
    sqlite3_stmt* stmt = found == values_.end() ? *remove : *upsert;
    // A statement that has been stepped must be reset before it accepts new bindings.
    sqlite3_reset(stmt);
    sqlite3_bind_text(stmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (found != values_.end()) {
      const Value& value = found->second;
      if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, 2, kInt);
        sqlite3_bind_int(stmt, 3, *i);
      } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(stmt, 2, kFloat);
        sqlite3_bind_double(stmt, 3, *f);
      } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(stmt, 2, kString);
        sqlite3_bind_text(stmt, 3, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
      }
    }
    if (int rc = sqlite3_step(stmt); rc != SQLITE_DONE) return rc;
  }
  return Exec(db_, "COMMIT");
}

void Preferences::Commit() {
  // With no changes no transaction is opened. In a store that can't be written the dirty keys
  // stay, for Flush to report.
  if (dirty_.empty() || !db_ || !writable_) return;
  int rc = WriteDirty();
  if (rc == SQLITE_OK) {
    // In a writable store only a failed commit sets problem_, so this marks a recovery.
    if (!problem_.empty())
      log_.Info("Preference store " + file_.string() + ": saved the changes kept since (" +
                problem_ + ")");
    problem_.clear();
    reportedUnsaved_ = 0;
    dirty_.clear();
    return;
  }
  // Read before the rollback, which would replace the message with its own.
  std::string why = sqlite3_errmsg(db_);
  // Autocommit is off only inside a transaction. BEGIN may have failed, or SQLite may have rolled
  // back by itself, and then there is nothing to undo.
  if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
  // Kept in memory and pending: the next commit tries again.
  if (why != problem_)
    log_.Error("Could not save preferences to " + file_.string() + " (" + why +
               "); the changes are kept and saved at the next chance");
  // Remembered so that the same failure on every frame is logged once.
  problem_ = why;
}

bool Preferences::Flush() {
  Commit();
  if (dirty_.empty()) return true;
  // With 3 keys unsaved, a first Flush logs the loss, and the destructor's own Flush stays quiet
  // because the count is still 3.
  if (dirty_.size() != reportedUnsaved_) {
    reportedUnsaved_ = dirty_.size();
    log_.Error("Preference store " + file_.string() + ": " + std::to_string(dirty_.size()) +
               " changed keys could not be saved and are lost (" + problem_ + ")");
  }
  return false;
}

}  // namespace engine
