/*
 * Gives tests full control over analytics, configuration, push, attribution, social, sharing and
 * link services. Asynchronous calls leave their callback in a public vector, while plain calls
 * leave their arguments there or in a field. Where an answering method exists it releases all
 * waiting callbacks at once; the others are called by the test from the vector. A test usually
 * starts with Services::Into, then drives the fakes through the returned pointers while the game
 * uses the same objects through the set.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "outside/ServiceSet.h"
#include "outside/fake/FakeAds.h"

// Services whose answers a test gives by hand: each asynchronous call waits
// until the test answers it, so that order, delay and failure are scripted.
namespace outside::fake {

class Analytics : public AnalyticsSuite {
 public:
  std::vector<std::function<void(const TaskResult&, DependencyStatus)>> dependencyChecks;
  std::vector<std::pair<std::string, EventParameters>> events;
  // Starts false, so true shows that the game switched collection on.
  bool collectionEnabled = false;

  void CheckAndFixDependenciesAsync(
      std::function<void(const TaskResult&, DependencyStatus)> done) override {
    dependencyChecks.push_back(std::move(done));
  }
  void LogEvent(const std::string& name, const EventParameters& parameters) override {
    events.emplace_back(name, parameters);
  }
  void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
  // Answers every waiting dependency check.
  void AnswerDependencies(DependencyStatus status);
  std::vector<std::string> EventNames() const;
};

class RemoteConfig : public outside::RemoteConfig {
 public:
  std::vector<std::pair<std::string, std::string>> defaults;
  // AnswerFetch releases fetches only; the defaultsDone callbacks are left for the test to call.
  std::vector<TaskCallback> defaultsDone, fetches;
  // Grows together with fetches but is not cleared by AnswerFetch, so it keeps the history: after
  // two answered fetches it holds two entries and fetches none.
  std::vector<std::chrono::seconds> fetchExpirations;
  std::vector<std::function<void(const TaskResult&, bool)>> activations;
  ConfigInfo info;
  // A key may be present without a value: Keys() still lists it.
  std::vector<std::pair<std::string, std::optional<std::string>>> values;  // in the service's order

  void SetDefaultsAsync(std::vector<std::pair<std::string, std::string>> d,
                        TaskCallback done) override {
    // New defaults replace the old ones, while the callbacks pile up, one per call.
    defaults = std::move(d);
    defaultsDone.push_back(std::move(done));
  }
  void FetchAsync(std::chrono::seconds cacheExpiration, TaskCallback done) override {
    fetchExpirations.push_back(cacheExpiration);
    fetches.push_back(std::move(done));
  }
  ConfigInfo Info() const override { return info; }
  void ActivateAsync(std::function<void(const TaskResult&, bool)> done) override {
    activations.push_back(std::move(done));
  }
  std::vector<std::string> Keys() const override;
  ConfigValue GetValue(const std::string& key) const override;
  // Answers the waiting fetches with result, after setting the last-fetch information.
  void AnswerFetch(const TaskResult& result, ConfigInfo newInfo);
};

class Push : public PushMessaging {
 public:
  std::vector<std::pair<int, MessageHandler>> messageHandlers;
  std::vector<std::pair<int, TokenHandler>> tokenHandlers;
  std::vector<std::string> topics;
  std::vector<TaskCallback> subscriptions, permissions;
  std::optional<bool> tokenRegistrationOnInit;

  int AddMessageReceived(MessageHandler handler) override {
    messageHandlers.emplace_back(nextId_, std::move(handler));
    return nextId_++;
  }
  int AddTokenReceived(TokenHandler handler) override {
    tokenHandlers.emplace_back(nextId_, std::move(handler));
    return nextId_++;
  }
  void RemoveHandler(int id) override;
  void SubscribeAsync(const std::string& topic, TaskCallback done) override {
    topics.push_back(topic);
    subscriptions.push_back(std::move(done));
  }
  void SetTokenRegistrationOnInitEnabled(bool enabled) override {
    tokenRegistrationOnInit = enabled;
  }
  void RequestPermissionAsync(TaskCallback done) override { permissions.push_back(std::move(done)); }
  void Deliver(const PushMessage& message);
  void DeliverToken(const std::string& token);

 private:
  // Shared by message and token handlers, so RemoveHandler needs no kind: a message handler added
  // first gets 1, a token handler added next gets 2.
  int nextId_ = 1;
};

class Attribution : public outside::Attribution {
 public:
  std::vector<AttributionEvent> events;
  std::vector<AdRevenue> revenues;
  std::vector<std::string> pushTokens;
  void TrackEvent(const AttributionEvent& event) override { events.push_back(event); }
  void TrackAdRevenue(const AdRevenue& revenue) override { revenues.push_back(revenue); }
  void SetPushToken(const std::string& token) override { pushTokens.push_back(token); }
};

class Social : public outside::Social {
 public:
  bool initialized = false;
  int activations = 0;
  // One slot each, so a second Init replaces the callbacks of the first.
  std::function<void()> onInit;
  std::function<void(bool)> onHide;
  bool IsInitialized() const override { return initialized; }
  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideApp) override {
    onInit = std::move(onInitComplete);
    onHide = std::move(onHideApp);
  }
  void ActivateApp() override { ++activations; }
  // Ends the waiting start-up, well or not.
  void FinishInit(bool success) {
    // Set before the callback runs, because onInit takes no result and its receiver has to ask
    // IsInitialized. It is called after a failure too, and it is kept, so a second FinishInit
    // calls it again.
    initialized = success;
    if (onInit) onInit();
  }
};

class Sharing : public ShareSheet {
 public:
  struct Request {
    std::filesystem::path file;
    std::string subject, text, title;
  };
  std::vector<Request> requests;
  bool Share(const std::filesystem::path& file, const std::string& subject,
             const std::string& text, const std::string& title) override {
    requests.push_back({file, subject, text, title});
    // Reports success without looking at the file, so a test can pass a path that does not exist.
    return true;
  }
};

class Urls : public UrlOpener {
 public:
  std::vector<std::string> opened;
  bool OpenURL(const std::string& address) override {
    opened.push_back(address);
    // Accepts any text as opened, including an empty or malformed address.
    return true;
  }
};

// One fake of each, owned by the set they are installed in.
struct Services {
  Analytics* analytics;
  RemoteConfig* remoteConfig;
  Push* push;
  Attribution* attribution;
  Social* social;
  Sharing* share;
  Urls* urls;
  // Filled by AdServices::Into over the same set, so both groups of fakes share one owner.
  AdServices ads;

  // Makes the fakes into set; the pointers stay valid while the set lives.
  static Services Into(ServiceSet& set);
};

}  // namespace outside::fake
