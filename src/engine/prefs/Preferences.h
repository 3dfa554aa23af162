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

// The key-value preference store. Reads see every earlier write at once;
// writes reach the database file in one transaction per Commit (the engine
// commits at the end of every frame, on Save and at quit), so a crash loses at
// most the writes of the frame under way. A file that cannot be opened or is
// corrupt is moved aside, never deleted, and the store starts empty.
class Preferences {
 public:
  using Value = std::variant<int, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
  };

  Preferences(std::filesystem::path file, Log& log);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // A key of another type reads as the default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  std::string GetString(std::string_view key, const std::string& defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Every stored key, sorted by key.
  std::vector<Entry> All() const;

  void Save() { Commit(); }
  void Commit();
  size_t PendingChanges() const { return dirty_.size(); }
  const std::filesystem::path& File() const { return file_; }

 private:
  void Open();
  void MoveAside(const std::string& reason);
  bool LoadAll();
  void Set(std::string_view key, Value value);

  std::filesystem::path file_;
  Log& log_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> dirty_;  // changed or deleted since the last commit
};

}  // namespace engine
