#pragma once

#include <string>

#include "engine/resources/ComponentRegistry.h"
#include "game/SingletonServices.h"
#include "outside/AnalyticsSuite.h"
#include "outside/MainThreadQueue.h"
#include "outside/PushMessaging.h"
#include "outside/Task.h"

class OutsideServices;

// Starts the social service, analytics with remote configuration and push
// messaging, applies the remote values and hands the push token on.
class ServicesManager : public SingletonServices<ServicesManager> {
 public:
  outside::DependencyStatus dependencyStatus = outside::DependencyStatus::UnavailableOther;
  bool isAnalyticsInitialized = false;
  outside::MainThreadQueue ExecuteOnMainThread;
  std::string topic;  // the push topic: the app's own identifier

  bool IsAnalyticsInitialized() const { return isAnalyticsInitialized; }
  void InitializeRemoteConfig();
  void FetchDataAsync();
  virtual void OnMessageReceived(const std::string& sender, const outside::PushMessage& e);
  virtual void OnTokenReceived(const std::string& sender, const std::string& token);

  static void Describe(engine::FieldList<ServicesManager>& f);

 protected:
  bool LogTaskCompletion(const outside::TaskResult& task, const std::string& operation);
  void OnCreate() override;
  void OnDestroy() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  void SocialInitCallback();
  void OnHideApp(bool isGameShown);
  void InitializeAnalytics();
  void InitializeMessanging();
  void FetchComplete(const outside::TaskResult& fetchTask);
  void ApplyRemoteValues();
  OutsideServices& Outside();
  // Wraps a continuation so that it runs on the main thread, and only while
  // this manager lives.
  template <class... Args>
  auto OnMainThread(void (ServicesManager::*method)(Args...));

  int messageHandler_ = 0;
  int tokenHandler_ = 0;
};
