#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

struct sqlite3;

namespace engine {

struct PreferencesOptions {
  std::string vfs;  // SQLite file layer by name; empty for the default one
  int busyTimeoutMs = 2000;
};

// The key-value preference store. Reads see every earlier write at once;
// writes reach the database file in one transaction per Commit (the engine
// commits at the end of every frame, on Save and at quit; each commit is synced
// to disk), so a crash loses at most the writes of the frame under way. Only a
// file that SQLite finds corrupt (or not a database at all) is moved aside,
// never deleted, for a fresh store. Any other failure to open (I/O, full disk,
// permissions, a layout this code does not know) leaves the file as it is: the
// run goes on without saving. Changes that fail to save stay pending and are
// tried again at every commit; another process on the same file is waited for
// (busy timeout), not fought.
class Preferences {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };
  using Options = PreferencesOptions;

  Preferences(std::filesystem::path file, Log& log, Options options = {});
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A key of another type reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  // NaN cannot be stored (SQLite keeps it as NULL): it is refused and logged.
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Every stored key, sorted by key.
  std::vector<Entry> All() const;

  void Save() { Commit(); }
  void Commit();
  // The last commit of a run: false, with an error logged, when changes are left unsaved.
  bool Flush();
  size_t PendingChanges() const { return dirty_.size(); }
  const std::filesystem::path& File() const { return file_; }

  // False when the stored values could not be read: the run works on defaults and saves nothing.
  bool Readable() const { return readable_; }
  // Why the store cannot be read or written, when it cannot.
  const std::string& Problem() const { return problem_; }

 private:
  void Open();
  int TryOpen(std::string& why);
  int LoadAll();
  int LoadForeign();
  int WriteDirty();
  bool MoveAside(const std::string& reason);
  void Close();
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  Log& log_;
  Options options_;
  sqlite3* db_ = nullptr;
  bool readable_ = false;
  bool writable_ = false;  // false for a layout this code does not know: it is never replaced
  std::string problem_;    // reported once; repeats of the same failure stay quiet
  size_t reportedUnsaved_ = 0;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // changed or deleted since the last commit
};

}  // namespace engine
