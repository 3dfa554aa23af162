#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Loads named assets from the assets folder ("Levels/Level_12" is
// assets/Levels/Level_12 plus the asset type's file ending) and keeps them
// while anything uses them. An asset type T provides
//   static constexpr const char* kExtension;  // ".json"
//   (or also kExtensions, a list of endings tried in order)
//   static std::shared_ptr<T> LoadFromFile(const std::filesystem::path&, std::string_view name,
//                                          Resources&);  // nothing on failure, after logging why
// and may provide
//   static constexpr bool kKeptWhenUnused = true;  // cheap to keep, dear to load again
//   bool IsCurrent() const;  // false once its files changed: it is loaded again
class Resources {
 public:
  Resources(std::filesystem::path assetsDir, Log& log)
      : assetsDir_(std::move(assetsDir)), log_(log) {}

  const std::filesystem::path& AssetsDir() const { return assetsDir_; }
  Log& GetLog() { return log_; }

  // The named asset, or nothing (with a log line) when it is missing or broken.
  // wantedBy says who asked (a template and its field), for that line.
  template <class T>
  std::shared_ptr<T> Load(std::string_view name, std::string_view wantedBy = {}) {
    if (std::shared_ptr<T> loaded = Loaded<T>(name)) return loaded;
    Key key{std::type_index(typeid(T)), std::string(name)};
    if (std::string problem = NameProblem(name); !problem.empty()) {
      log_.Error("Resource name " + problem + ": " + Shortened(name));
      return nullptr;
    }
    std::filesystem::path path = FileOf<T>(name);
    if (!IsFile(path)) {
      std::string line = "Resource not found: " + std::string(name);
      if (!wantedBy.empty()) line += ", wanted by " + std::string(wantedBy);
      log_.Warning(line);
      return nullptr;
    }
    // An asset that needs itself while it loads (a template naming itself in a
    // field) would recurse without end.
    if (!loading_.insert(key).second) {
      log_.Error("Resource " + std::string(name) + " refers to itself while it loads");
      return nullptr;
    }
    std::shared_ptr<T> asset = T::LoadFromFile(path, name, *this);
    loading_.erase(key);
    if (asset) Add(std::move(key), asset);
    return asset;
  }

  // The named asset if it is loaded (and current), without loading it.
  template <class T>
  std::shared_ptr<T> Loaded(std::string_view name) {
    auto it = cache_.find(Key{std::type_index(typeid(T)), std::string(name)});
    if (it == cache_.end()) return nullptr;
    if (Current<T>(it->second)) return Used<T>(it->second);
    Forget(it);
    return nullptr;
  }
  // Keeps an asset read by other means (a template nested in one being read) under its name.
  template <class T>
  void Add(std::string_view name, std::shared_ptr<T> asset) {
    Add(Key{std::type_index(typeid(T)), std::string(name)}, std::move(asset));
  }

  // A named asset of a folder: its file name without the ending, and the asset.
  template <class T>
  struct Named {
    std::string name;
    std::shared_ptr<T> asset;
  };
  // Every asset of type T directly in the named folder, in file-name order (a
  // fixed order whatever the file system lists); broken ones are left out.
  template <class T>
  std::vector<Named<T>> LoadAll(std::string_view folder) {
    std::vector<std::string> endings;
    if constexpr (requires { T::kExtensions; }) {
      for (const char* ending : T::kExtensions) endings.emplace_back(ending);
    } else {
      endings.emplace_back(T::kExtension);
    }
    std::vector<Named<T>> found;
    for (const std::string& name : FileNamesIn(folder, endings)) {
      std::string full = std::string(folder) + "/" + name;
      if (auto asset = Load<T>(full)) found.push_back({name, std::move(asset)});
    }
    return found;
  }

  bool Exists(std::string_view name, std::string_view extension) const {
    return NameProblem(name).empty() && IsFile(PathOf(name, extension));
  }
  std::filesystem::path PathOf(std::string_view name, std::string_view extension) const {
    return assetsDir_ / (std::string(name) + std::string(extension));
  }

  // The file of a named asset; a type with several kExtensions takes the first that exists.
  template <class T>
  std::filesystem::path FileOf(std::string_view name) const {
    if constexpr (requires { T::kExtensions; }) {
      for (const char* extension : T::kExtensions)
        if (Exists(name, extension)) return PathOf(name, extension);
    }
    return PathOf(name, T::kExtension);
  }

  // Forgets every asset that nothing outside the cache holds, but the kKeptUnused
  // last used of those kept when unused.
  void UnloadUnusedAssets();
  // A parsed level holds about 36 KB; a session through all 200 would keep 7 MB of them.
  static constexpr size_t kKeptUnused = 64;
  size_t LoadedCount() const { return cache_.size(); }
  // The name of a loaded asset that UnloadUnusedAssets may forget, or nothing.
  const std::string* UnloadableName(const void* asset) const {
    auto it = unloadable_.find(asset);
    return it == unloadable_.end() ? nullptr : it->second;
  }

  // Why a name cannot be an asset's ("is longer than 255 bytes"), or nothing. A
  // name stays inside the assets folder, and the file system takes each part.
  static std::string NameProblem(std::string_view name);
  // A name short enough for a log line.
  static std::string Shortened(std::string_view name);

 private:
  // The sorted names, without their ending, of the files directly in a folder
  // that end in one of the endings; a name found with two endings is listed once.
  std::vector<std::string> FileNamesIn(std::string_view folder,
                                       const std::vector<std::string>& endings) const;
  using Key = std::pair<std::type_index, std::string>;
  struct Entry {
    std::shared_ptr<void> asset;
    bool kept = false;
    uint64_t lastUse = 0;
  };
  using Cache = std::map<Key, Entry>;

  template <class T>
  static bool Current(const Entry& entry) {
    if constexpr (requires(const T& t) { t.IsCurrent(); })
      return static_cast<const T*>(entry.asset.get())->IsCurrent();
    return true;
  }
  template <class T>
  std::shared_ptr<T> Used(Entry& entry) {
    entry.lastUse = ++uses_;
    return std::static_pointer_cast<T>(entry.asset);
  }
  template <class T>
  void Add(Key key, std::shared_ptr<T> asset) {
    bool kept = false;
    if constexpr (requires { T::kKeptWhenUnused; }) kept = T::kKeptWhenUnused;
    if (auto it = cache_.find(key); it != cache_.end()) Forget(it);
    auto [it, added] = cache_.emplace(std::move(key), Entry{std::move(asset), kept, ++uses_});
    if (!kept) unloadable_[it->second.asset.get()] = &it->first.second;
  }
  void Forget(Cache::iterator it);
  // Each true when it forgot something: the unused assets not kept, or the least
  // recently used of the unused kept ones beyond kKeptUnused.
  bool ForgetUnused();
  bool ForgetOldestKept();
  // A file system that cannot answer (a name too long, no permission) has no such file.
  static bool IsFile(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
  }
  std::filesystem::path assetsDir_;
  Log& log_;
  Cache cache_;
  std::unordered_map<const void*, const std::string*> unloadable_;  // names, in cache_'s keys
  std::set<Key> loading_;
  uint64_t uses_ = 0;
};

}  // namespace engine
