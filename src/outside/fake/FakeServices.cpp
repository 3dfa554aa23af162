/*
 * Carries out the scripted answers of the non-advertising fakes: it releases waiting callbacks
 * with the result the test chose, passes messages and tokens to registered handlers, and installs
 * a full set of fakes. Everything runs on the caller's stack before the method returns.
 */
#include "outside/fake/FakeServices.h"

#include <algorithm>

namespace outside::fake {

void Analytics::AnswerDependencies(DependencyStatus status) {
  auto waiting = std::move(dependencyChecks);
  dependencyChecks.clear();
  for (auto& done : waiting) done(TaskResult::Completed(), status);
}

std::vector<std::string> Analytics::EventNames() const {
  std::vector<std::string> names;
  for (const auto& [name, parameters] : events) names.push_back(name);
  return names;
}

std::vector<std::string> RemoteConfig::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values) keys.push_back(key);
  return keys;
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
  // The first match wins if a key occurs twice; an unknown key gives a default ConfigValue.
  for (const auto& [k, value] : values)
    if (k == key) return {value};
  return {};
}

void RemoteConfig::AnswerFetch(const TaskResult& result, ConfigInfo newInfo) {
  // Stored first, so a fetch callback that reads Info() sees the new state.
  info = newInfo;
  auto waiting = std::move(fetches);
  fetches.clear();
  for (auto& done : waiting) done(result);
}

void Push::RemoveHandler(int id) {
  // Both handler kinds draw ids from one counter, so an id matches at most one entry across the
  // two lists, and an unknown id removes nothing.
  std::erase_if(messageHandlers, [id](const auto& h) { return h.first == id; });
  std::erase_if(tokenHandlers, [id](const auto& h) { return h.first == id; });
}

void Push::Deliver(const PushMessage& message) {
  for (auto& [id, handler] : messageHandlers) handler(message);
}

void Push::DeliverToken(const std::string& token) {
  for (auto& [id, handler] : tokenHandlers) handler(token);
}

Services Services::Into(ServiceSet& set) {
  // The values follow the member order of Services. The ads part starts empty and is filled below,
  // which brings the set to twelve fakes.
  Services fakes{new Analytics, new RemoteConfig, new Push, new Attribution,
                 new Social,    new Sharing,      new Urls,        {}};
  set.analytics.reset(fakes.analytics);
  set.remoteConfig.reset(fakes.remoteConfig);
  set.push.reset(fakes.push);
  set.attribution.reset(fakes.attribution);
  set.social.reset(fakes.social);
  set.share.reset(fakes.share);
  set.urls.reset(fakes.urls);
  fakes.ads = AdServices::Into(set);
  return fakes;
}

}  // namespace outside::fake
