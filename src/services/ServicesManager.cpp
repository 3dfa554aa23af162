/*
 * Brings up the social service, and separately a chain of analytics, remote configuration and push
 * messaging. OnCreate starts the social service; OnFirstFrame has the analytics dependencies
 * checked, and only if they are available does InitializeAnalytics start the other two. Remote
 * configuration goes from defaults to fetch to applying the values, each step begun by the answer
 * to the one before. Service callbacks are posted to the main thread through OutsideServices;
 * remote values and the push token then pass through ExecuteOnMainThread, which OnUpdate empties.
 */
#include "services/ServicesManager.h"

#include <charconv>

#include "crossads/CrossAdsManager.h"
#include "services/AdsManager.h"
#include "services/OutsideServices.h"

namespace {
engine::ComponentRegistration<ServicesManager> registration("ServicesManager");

// A whole decimal number of seconds, as remote values give them.
bool ParseSeconds(const std::string& text, int& seconds) {
  // The number must use up the whole text: "30" gives 30, "30s" stops early and fails, an empty
  // text has no digits, and "-5" parses but fails the range check. A number too large for int
  // fails through ec. After "30s" seconds already holds 30, so use it only when the answer is
  // true.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  return ec == std::errc() && end == text.data() + text.size() && seconds >= 0;
}
}  // namespace

void ServicesManager::Describe(engine::FieldList<ServicesManager>& f) {
  f.Field("topic", &ServicesManager::topic);
}

OutsideServices& ServicesManager::Outside() { return GetEngine().Service<OutsideServices>(); }

template <class... Args>
auto ServicesManager::OnMainThread(void (ServicesManager::*method)(Args...)) {
  // Arguments are kept by value, with const and references stripped, because the job runs after
  // the service's callback has returned and what it referred to may be gone.
  return [outside = &Outside(), self = engine::Ref<ServicesManager>(this),
          method](std::decay_t<Args>... args) {
    outside->ContinueOnMainThread([self, method, args...] {
      if (ServicesManager* manager = self.get()) (manager->*method)(args...);
    });
  };
}

void ServicesManager::OnCreate() {
  SingletonServices::OnCreate();
  // If the base class has marked the owner for destruction, this instance must not start the
  // social service.
  if (Owner().IsDestroying()) return;
  auto& social = Outside().Get().social;
  if (!social) return;
  // A service that is already up only needs activating, not a second Init.
  if (social->IsInitialized()) {
    social->ActivateApp();
    return;
  }
  social->Init(OnMainThread(&ServicesManager::SocialInitCallback),
               OnMainThread(&ServicesManager::OnHideApp));
}

void ServicesManager::SocialInitCallback() {
  auto& social = Outside().Get().social;
  // The callback carries no result, so the service itself is asked whether Init worked.
  if (social->IsInitialized())
    social->ActivateApp();
  else
    engine::LogError("Failed to Initialize the Social SDK");
}

void ServicesManager::OnHideApp(bool) { engine::LogInfo("ServicesManager.OnHideApp called"); }

void ServicesManager::OnFirstFrame() {
  auto& analytics = Outside().Get().analytics;
  if (!analytics) return;
  analytics->CheckAndFixDependenciesAsync(
      [outside = &Outside(), self = engine::Ref<ServicesManager>(this)](
          const outside::TaskResult&, outside::DependencyStatus status) {
        // The check may answer on another thread; dependencyStatus is written and the next step
        // started only on the main thread.
        outside->ContinueOnMainThread([self, status] {
          ServicesManager* manager = self.get();
          if (!manager) return;
          manager->dependencyStatus = status;
          if (status == outside::DependencyStatus::Available)
            manager->InitializeAnalytics();
          else
            engine::LogError(std::string("Could not resolve all analytics dependencies: ") +
                             outside::DependencyStatusName(status));
        });
      });
}

void ServicesManager::OnUpdate() { ExecuteOnMainThread.RunAll(); }

void ServicesManager::OnDestroy() {
  if (auto* outside = GetEngine().FindService<OutsideServices>()) {
    if (auto& push = outside->Get().push) {
      // A handler id of 0 means none was added, as when analytics never became available.
      if (messageHandler_) push->RemoveHandler(messageHandler_);
      if (tokenHandler_) push->RemoveHandler(tokenHandler_);
    }
  }
  messageHandler_ = tokenHandler_ = 0;
  SingletonServices::OnDestroy();
}

void ServicesManager::InitializeAnalytics() {
  engine::LogInfo("Analytics initialized");
  // Bridge holds its events back until this is true, so they can go out without waiting for remote
  // values or messaging.
  isAnalyticsInitialized = true;
  Outside().Get().analytics->SetAnalyticsCollectionEnabled(true);
  InitializeRemoteConfig();
  InitializeMessanging();
}

void ServicesManager::InitializeRemoteConfig() {
  auto& remote = Outside().Get().remoteConfig;
  if (!remote) return;
  // The fetch starts from this callback, so the defaults have been dealt with before remote values
  // arrive. The result is not looked at: the fetch follows either way.
  remote->SetDefaultsAsync({{"adduration", "30"}, {"ad_inhouse", ""}, {"banner_refresh_time", "15"}},
                           [outside = &Outside(), self = engine::Ref<ServicesManager>(this)](
                               const outside::TaskResult&) {
                             outside->ContinueOnMainThread([self] {
                               if (!self) return;
                               engine::LogInfo("RemoteConfig configured and ready!");
                               self->FetchDataAsync();
                             });
                           });
}

void ServicesManager::FetchDataAsync() {
  auto& remote = Outside().Get().remoteConfig;
  if (!remote) return;
  engine::LogInfo("Fetching data...");
  remote->FetchAsync(std::chrono::seconds(0), OnMainThread(&ServicesManager::FetchComplete));
}

void ServicesManager::FetchComplete(const outside::TaskResult& fetchTask) {
  // The first match wins, so canceled and faulted are asked before completed. These lines only
  // log; the status read below decides what happens.
  if (fetchTask.IsCanceled())
    engine::LogInfo("Fetch canceled.");
  else if (fetchTask.IsFaulted())
    engine::LogInfo("Fetch encountered an error.");
  else if (fetchTask.IsCompleted())
    engine::LogInfo("Fetch completed successfully!");
  outside::ConfigInfo info = Outside().Get().remoteConfig->Info();
  switch (info.lastFetchStatus) {
    case outside::LastFetchStatus::Success:
      // Queued rather than called, so the values are applied when OnUpdate or SettleServices next
      // empties the queue.
      ExecuteOnMainThread.Enqueue([self = engine::Ref<ServicesManager>(this)] {
        if (self) self->ApplyRemoteValues();
      });
      break;
    case outside::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == outside::FetchFailureReason::Throttled)
        engine::LogInfo("Fetch throttled until " + outside::FormatTime(info.throttledEndTime));
      else if (info.lastFetchFailureReason == outside::FetchFailureReason::Error)
        engine::LogInfo("Fetch failed for unknown reason");
      break;
    case outside::LastFetchStatus::Pending:
      engine::LogInfo("Latest Fetch call still pending.");
      break;
  }
}

void ServicesManager::ApplyRemoteValues() {
  auto& remote = Outside().Get().remoteConfig;
  remote->ActivateAsync([outside = &Outside()](const outside::TaskResult&, bool) {
    outside->ContinueOnMainThread([outside] {
      engine::LogInfo("Remote data loaded and ready (last fetch time " +
                      outside::FormatTime(outside->Get().remoteConfig->Info().fetchTime) + ").");
    });
  });
  // Values take effect in the order Keys gives them. A malformed number ends the loop, and the
  // keys before it stay applied.
  for (const std::string& key : remote->Keys()) {
    outside::ConfigValue value = remote->GetValue(key);
    const std::string text = value.StringValue.value_or("");
    engine::LogInfo("key: " + key + " - " + text);
    if (key == "adduration" || key == "banner_refresh_time") {
      int seconds = 0;
      if (!ParseSeconds(text, seconds)) {
        engine::LogError("Remote value of \"" + key + "\" is not a whole number of seconds: \"" +
                         text + "\"; it and the keys after it are not applied");
        return;
      }
      // The text is checked even when there is no AdsManager; the number is then dropped.
      if (AdsManager* ads = AdsManager::Instance()) {
        if (key == "adduration")
          ads->SetAdDuration(static_cast<float>(seconds));
        else
          ads->SetBannerRefreshTime(static_cast<float>(seconds));
      }
    } else if (key == "ad_inhouse" && value.StringValue && !value.StringValue->empty()) {
      if (CrossAdsManager* crossAds = CrossAdsManager::Instance()) crossAds->InitCrossAds(value);
    }
  }
}

void ServicesManager::InitializeMessanging() {
  auto& push = Outside().Get().push;
  if (!push) return;
  OutsideServices* outside = &Outside();
  engine::Ref<ServicesManager> self = this;
  // Both handlers are added before the topic is subscribed to and permission requested, so a
  // message or token that follows from those finds them in place. The ids are kept for OnDestroy.
  messageHandler_ = push->AddMessageReceived([outside, self](const outside::PushMessage& message) {
    outside->ContinueOnMainThread([self, message] {
      if (self) self->OnMessageReceived(message.From, message);
    });
  });
  // The service passes no sender with a token, so an empty one fills the parameter, which
  // OnTokenReceived ignores.
  tokenHandler_ = push->AddTokenReceived([outside, self](const std::string& token) {
    outside->ContinueOnMainThread([self, token] {
      if (self) self->OnTokenReceived("", token);
    });
  });
  // Builds a completion callback that remembers the operation's name, so both requests below can
  // share LogTaskCompletion.
  auto logged = [outside, self](std::string operation) {
    return [outside, self, operation](const outside::TaskResult& task) {
      outside->ContinueOnMainThread([self, operation, task] {
        if (self) self->LogTaskCompletion(task, operation);
      });
    };
  };
  push->SubscribeAsync(topic, logged("SubscribeAsync"));
  engine::LogInfo("Messaging initialized");
  push->SetTokenRegistrationOnInitEnabled(false);
  push->RequestPermissionAsync(logged("RequestPermissionAsync"));
}

// True only for a task that completed without being canceled or faulted; one in none of these
// states gives false and logs nothing.
bool ServicesManager::LogTaskCompletion(const outside::TaskResult& task,
                                        const std::string& operation) {
  if (task.IsCanceled()) {
    engine::LogInfo(operation + " canceled.");
    return false;
  }
  if (task.IsFaulted()) {
    engine::LogInfo(operation + " encounted an error.");
    for (const outside::TaskError& error : task.errors) {
      // Only errors of the suite have a code that can be named; others give just their message.
      if (error.fromSuite)
        engine::LogInfo(std::string("Error.") + outside::MessagingErrorName(error.code) + ": " +
                        error.message);
      else
        engine::LogInfo(error.message);
    }
    return false;
  }
  if (task.IsCompleted()) {
    engine::LogInfo(operation + " completed");
    return true;
  }
  return false;
}

void ServicesManager::OnMessageReceived(const std::string& sender, const outside::PushMessage& e) {
  engine::LogInfo("Received a new message");
  if (e.notification) {
    engine::LogInfo("title: " + e.notification->Title);
    engine::LogInfo("body: " + e.notification->Body);
    if (e.notification->Android)
      engine::LogInfo("android channel_id: " + e.notification->Android->ChannelId);
  }
  if (!sender.empty()) engine::LogInfo("from: " + sender);
  if (e.Link) engine::LogInfo("link: " + *e.Link);
  if (!e.Data.empty()) {
    engine::LogInfo("data:");
    for (const auto& [key, value] : e.Data) engine::LogInfo(" " + key + ": " + value);
  }
}

void ServicesManager::OnTokenReceived(const std::string&, const std::string& token) {
  // Only the arrival is logged, not the token.
  engine::LogInfo("Received Registration Token");
  OutsideServices* outside = &Outside();
  // The job holds the services and the token but not this manager, and looks for the attribution
  // service when it runs.
  ExecuteOnMainThread.Enqueue([outside, token] {
    if (auto& attribution = outside->Get().attribution) attribution->SetPushToken(token);
  });
}
