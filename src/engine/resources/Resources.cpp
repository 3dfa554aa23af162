/*
 * Checks resource names, lists the assets in a folder and drops cache entries that nothing else
 * holds. UnloadUnusedAssets repeats two sweeps, one over entries not marked kept and one over kept
 * entries beyond a quota, until neither frees anything. Both erase through Forget, which keeps the
 * cache and the index of unloadable names in step.
 */
#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine {

namespace {
constexpr size_t kLongestPart = 255;  // bytes of one file name on common file systems
constexpr size_t kShownBytes = 60;
}  // namespace

std::string Resources::NameProblem(std::string_view name) {
  if (name.empty()) return "is empty";
  if (name.find('\0') != std::string_view::npos) return "holds a NUL byte";
  if (name.front() == '/') return "is not relative to the assets folder";
  // Checked after each part, not just at the end: "a/../b" runs through 1, 0, 1 and passes, while
  // "a/../../b" reaches -1 and is refused.
  int depth = 0;
  for (size_t start = 0; start <= name.size();) {
    size_t end = std::min(name.find('/', start), name.size());
    std::string_view part = name.substr(start, end - start);
    if (part == ".." && --depth < 0) return "leaves the assets folder";
    if (part != ".." && part != "." && !part.empty()) ++depth;
    // Room for the longest file ending an asset type adds.
    if (part.size() > kLongestPart - 8)
      return "has a part longer than " + std::to_string(kLongestPart - 8) + " bytes";
    start = end + 1;
  }
  return {};
}

void Resources::UnloadUnusedAssets() {
  // Again after each pass that freed something: a freed asset may have held others (a
  // material its sprite, a template the templates in its fields).
  while (ForgetUnused() || ForgetOldestKept()) {
  }
}

bool Resources::ForgetUnused() {
  bool freed = false;
  for (auto it = cache_.begin(); it != cache_.end();) {
    auto next = std::next(it);
    // A count of one is the cache's own reference.
    if (!it->second.kept && it->second.asset.use_count() == 1) {
      Forget(it);
      freed = true;
    }
    it = next;
  }
  return freed;
}

bool Resources::ForgetOldestKept() {
  std::vector<Cache::iterator> unused;
  for (auto it = cache_.begin(); it != cache_.end(); ++it)
    if (it->second.kept && it->second.asset.use_count() == 1) unused.push_back(it);
  if (unused.size() <= kKeptUnused) return false;
  // With 70 unused entries and 64 to keep, oldestEnd is 6 places in; nth_element moves the six
  // least recently used in front of it, in no particular order. Erasing one map entry leaves the
  // other iterators valid.
  auto oldestEnd = unused.end() - kKeptUnused;
  std::nth_element(unused.begin(), oldestEnd, unused.end(), [](auto a, auto b) {
    return a->second.lastUse < b->second.lastUse;
  });
  for (auto it = unused.begin(); it != oldestEnd; ++it) Forget(*it);
  return true;
}

void Resources::Forget(Cache::iterator it) {
  // Goes first, because the index is keyed by the asset's address and points at the name inside
  // the cache key, and both go with the entry.
  unloadable_.erase(it->second.asset.get());
  cache_.erase(it);
}

std::string Resources::Shortened(std::string_view name) {
  if (name.size() <= kShownBytes) return std::string(name);
  return std::string(name.substr(0, kShownBytes)) + "... (" + std::to_string(name.size()) +
         " bytes)";
}

std::vector<std::string> Resources::FileNamesIn(std::string_view folder,
                                                const std::vector<std::string>& endings) const {
  std::vector<std::string> names;
  if (!NameProblem(folder).empty()) return names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir_ / folder, ec)) {
    if (!entry.is_regular_file(ec)) continue;
    std::string file = entry.path().filename().string();
    for (const std::string& ending : endings) {
      // Strictly longer, so a file called just ".json" does not yield an empty name.
      if (file.size() > ending.size() && file.ends_with(ending)) {
        names.push_back(file.substr(0, file.size() - ending.size()));
        break;
      }
    }
  }
  // unique drops equal neighbours only, so the names must be sorted first.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace engine
