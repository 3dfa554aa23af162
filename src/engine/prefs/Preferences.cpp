#include "engine/prefs/Preferences.h"

#include <sqlite3.h>

#include <chrono>
#include <system_error>

namespace engine {

namespace {

// Value kinds as stored in the table's kind column.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    ok_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  bool Ok() const { return ok_; }
  sqlite3_stmt* operator*() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool ok_ = false;
};

bool Exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

Preferences::Preferences(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {
  Open();
}

Preferences::~Preferences() {
  Commit();
  if (db_) sqlite3_close(db_);
}

void Preferences::Open() {
  std::error_code ec;
  std::filesystem::create_directories(file_.parent_path(), ec);
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (sqlite3_open(file_.c_str(), &db_) == SQLITE_OK &&
        Exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;") &&
        Exec(db_,
             "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, kind INTEGER NOT NULL, "
             "value)") &&
        LoadAll())
      return;
    std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    values_.clear();
    if (attempt == 0) MoveAside(reason);
  }
  log_.Error("Preference store unavailable, nothing will be saved: " + file_.string());
}

// Keeps the unreadable file (and its journal) for inspection and starts afresh.
void Preferences::MoveAside(const std::string& reason) {
  auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
                   .count();
  // A second broken store within the same second must not replace the first.
  std::filesystem::path aside = file_;
  aside += ".broken-" + std::to_string(stamp);
  for (int n = 2; std::filesystem::exists(aside); ++n) {
    aside = file_;
    aside += ".broken-" + std::to_string(stamp) + "-" + std::to_string(n);
  }
  std::error_code ec;
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    log_.Error("Preference store " + file_.string() + " could not be read (" + reason +
               ") nor moved aside (" + ec.message() + ")");
    return;
  }
  for (const char* suffix : {"-wal", "-shm"}) {
    std::filesystem::path side = file_;
    side += suffix;
    std::filesystem::path sideAside = aside;
    sideAside += suffix;
    std::filesystem::rename(side, sideAside, ec);
  }
  log_.Error("Preference store " + file_.string() + " could not be read (" + reason +
             "); moved it to " + aside.string() + " and started a fresh store");
}

bool Preferences::LoadAll() {
  Statement check(db_, "PRAGMA quick_check");
  if (!check.Ok() || sqlite3_step(*check) != SQLITE_ROW) return false;
  const unsigned char* verdict = sqlite3_column_text(*check, 0);
  if (!verdict || std::string_view(reinterpret_cast<const char*>(verdict)) != "ok") return false;
  Statement select(db_, "SELECT key, kind, value FROM prefs");
  if (!select.Ok()) return false;
  int rc;
  while ((rc = sqlite3_step(*select)) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(*select, 0);
    if (!keyText) {  // only an edited file has one; the other rows are still good
      log_.Warning("Preference store " + file_.string() + ": skipped a value without a key");
      continue;
    }
    std::string key = reinterpret_cast<const char*>(keyText);
    switch (sqlite3_column_int(*select, 1)) {
      case kInt:
        values_[key] = sqlite3_column_int(*select, 2);
        break;
      case kFloat:
        values_[key] = static_cast<float>(sqlite3_column_double(*select, 2));
        break;
      default: {
        const unsigned char* text = sqlite3_column_text(*select, 2);
        values_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
      }
    }
  }
  return rc == SQLITE_DONE;
}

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
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_.emplace(key);
}

void Preferences::DeleteAll() {
  for (const auto& [key, value] : values_) dirty_.insert(key);
  values_.clear();
}

std::vector<Preferences::Entry> Preferences::All() const {
  std::vector<Entry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) entries.push_back({key, value});
  return entries;
}

void Preferences::Commit() {
  if (dirty_.empty() || !db_) return;
  Statement upsert(db_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?, ?, ?)");
  Statement remove(db_, "DELETE FROM prefs WHERE key = ?");
  bool ok = upsert.Ok() && remove.Ok() && Exec(db_, "BEGIN IMMEDIATE");
  for (auto it = dirty_.begin(); ok && it != dirty_.end(); ++it) {
    const std::string& key = *it;
    auto found = values_.find(key);
    sqlite3_stmt* stmt = found == values_.end() ? *remove : *upsert;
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
    ok = sqlite3_step(stmt) == SQLITE_DONE;
  }
  if (ok && Exec(db_, "COMMIT")) {
    dirty_.clear();
    return;
  }
  // Keep the changes in memory and pending; the next commit tries again.
  log_.Error(std::string("Could not save preferences: ") + sqlite3_errmsg(db_));
  Exec(db_, "ROLLBACK");
}

}  // namespace engine
