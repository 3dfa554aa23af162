/*
 * Serves configuration values from two layers, activated over defaults, while a third set waits in
 * fetched_ until it is activated. A fetch runs on the worker and fills only that waiting set;
 * ActivateAsync moves it into use and has the worker save it for the next run. The mutex guards
 * the three sets and info_, and is released during the network request and the file write, so
 * lookups do not wait for either.
 */
#include "outside/desktop/DesktopRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "outside/HttpClient.h"
#include "outside/RemoteDocument.h"
#include "outside/desktop/Files.h"

namespace outside {

namespace {
constexpr const char* kStoreFile = "remote_config.json";
}

DesktopRemoteConfig::DesktopRemoteConfig(const ServiceSettings& settings, Logger log)
    : settings_(settings), log_(std::move(log)) {
  std::string text;
  // A store that cannot be read, as on a first run, is no error: nothing is activated and the
  // defaults answer.
  if (!ReadFile(settings_.dataDir / kStoreFile, text)) return;
  RemoteDocument stored = ParseRemoteDocument(text);
  if (stored.Valid())
    activated_ = std::move(stored.values);
  else
    log_(Severity::Warning, "Remote config: " + (settings_.dataDir / kStoreFile).string() +
                                " is unreadable (" + stored.error + "); starting from the defaults");
}

void DesktopRemoteConfig::SetDefaultsAsync(
    std::vector<std::pair<std::string, std::string>> defaults, TaskCallback done) {
  {
    std::lock_guard lock(mutex_);
    // Defaults merge: a later call replaces the keys it names and keeps the rest. They can be
    // looked up before the callback runs.
    for (auto& [key, value] : defaults) defaults_[key] = value;
  }
  worker_.Post([done] { done(TaskResult::Completed()); }, settings_.latency);
}

void DesktopRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, TaskCallback done) {
  {
    std::lock_guard lock(mutex_);
    // Set before the job is posted, so Info() shows a pending fetch as soon as this call returns,
    // unless the job has already finished.
    info_.lastFetchStatus = LastFetchStatus::Pending;
  }
  worker_.Post([this, cacheExpiration, done] { done(Fetch(cacheExpiration)); });
}

// Takes the mutex itself, so a caller must not hold it. The throttle branch in Fetch holds it and
// therefore sets the fields directly.
TaskResult DesktopRemoteConfig::Fail(FetchFailureReason reason, const std::string& why) {
  {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = LastFetchStatus::Failure;
    info_.lastFetchFailureReason = reason;
  }
  log_(Severity::Warning, "Remote config: " + why);
  return TaskResult::Faulted({why});
}

TaskResult DesktopRemoteConfig::Fetch(std::chrono::seconds cacheExpiration) {
  // Read once, so the throttle check, the cache age and the new fetch time all count from the
  // start of the fetch.
  auto now = Clock::now();
  {
    std::lock_guard lock(mutex_);
    if (now < info_.throttledEndTime) {
      info_.lastFetchStatus = LastFetchStatus::Failure;
      info_.lastFetchFailureReason = FetchFailureReason::Throttled;
      return TaskResult::Faulted({"throttled until " + FormatTime(info_.throttledEndTime)});
    }
    // With an expiration of 3600 seconds and a fetch 600 seconds ago, this succeeds without a
    // request and leaves fetched_ alone. An expiration of zero skips the cache.
    if (cacheExpiration.count() > 0 && info_.fetchTime != Clock::time_point{} &&
        now - info_.fetchTime < cacheExpiration) {
      info_.lastFetchStatus = LastFetchStatus::Success;
      return TaskResult::Completed();
    }
  }
  if (settings_.remoteConfigUrl.empty())
    return Fail(FetchFailureReason::Error, "no configuration address is set");
  HttpResponse response =
      Send({settings_.remoteConfigUrl, "", "", settings_.requestTimeout, &worker_.Stopping()});
  const std::string from = " from " + settings_.remoteConfigUrl;
  // Status 0 is handled as having no HTTP answer at all, so the reason comes from the error text
  // instead.
  if (response.status == 0) return Fail(FetchFailureReason::Error, response.error + from);
  if (response.status == 429) {
    auto wait = response.retryAfter ? ParseRetryAfter(*response.retryAfter, now) : std::nullopt;
    // Without a usable Retry-After the pause is 60 seconds, and until it ends Fetch refuses at its
    // first check.
    auto until = now + wait.value_or(std::chrono::seconds(60));
    {
      std::lock_guard lock(mutex_);
      info_.throttledEndTime = until;
    }
    return Fail(FetchFailureReason::Throttled,
                "HTTP 429" + from + "; throttled until " + FormatTime(until));
  }
  if (response.status < 200 || response.status >= 300)
    return Fail(FetchFailureReason::Error, "HTTP " + std::to_string(response.status) + from);
  RemoteDocument document = ParseRemoteDocument(response.body);
  if (!document.Valid())
    return Fail(FetchFailureReason::Error, "the document" + from + " is " + document.error);
  // Reached only with a valid document, so a failed fetch keeps an earlier one that still waits
  // for activation.
  std::lock_guard lock(mutex_);
  fetched_ = std::move(document.values);
  info_.lastFetchStatus = LastFetchStatus::Success;
  info_.fetchTime = now;
  return TaskResult::Completed();
}

ConfigInfo DesktopRemoteConfig::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

// The values switch at once, as a local activation does; the answer comes
// from the service's thread once they are stored.
void DesktopRemoteConfig::ActivateAsync(std::function<void(const TaskResult&, bool)> done) {
  std::string stored;
  bool changed = false;
  {
    std::lock_guard lock(mutex_);
    if (fetched_) {
      changed = *fetched_ != activated_;
      activated_ = std::move(*fetched_);
      // Moving the map out leaves the optional set, so without the reset a second activation would
      // install the moved-from map.
      fetched_.reset();
      stored = nlohmann::json(activated_).dump(2);
    }
  }
  worker_.Post([this, stored, changed, done] {
    std::string error;
    // Even an empty set of values is stored as "{}", so an empty text can only mean that nothing
    // was fetched and the file stays as it is. A failed write is logged, yet the activation counts
    // as completed.
    if (!stored.empty() && !WriteFileAtomically(settings_.dataDir / kStoreFile, stored, error))
      log_(Severity::Error, "Remote config: " + error);
    done(TaskResult::Completed(), changed);
  });
}

std::vector<std::string> DesktopRemoteConfig::Keys() const {
  std::lock_guard lock(mutex_);
  // The map drops keys found in both layers and puts the list in sorted order.
  std::map<std::string, bool> keys;
  for (const auto& [key, value] : defaults_) keys[key] = true;
  for (const auto& [key, value] : activated_) keys[key] = true;
  std::vector<std::string> list;
  for (const auto& [key, unused] : keys) list.push_back(key);
  return list;
}

ConfigValue DesktopRemoteConfig::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  // An activated value wins even when it is an empty text; the default answers only if the key is
  // absent.
  if (auto it = activated_.find(key); it != activated_.end()) return {it->second};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second};
  return {};
}

}  // namespace outside
