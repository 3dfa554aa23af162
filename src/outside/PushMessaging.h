#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "outside/Task.h"

namespace outside {

struct AndroidNotificationParams {
  std::string ChannelId;
};

struct Notification {
  std::string Title;
  std::string Body;
  std::optional<AndroidNotificationParams> Android;
};

struct PushMessage {
  std::optional<Notification> notification;
  std::string From;
  std::optional<std::string> Link;
  std::vector<std::pair<std::string, std::string>> Data;
};

// Push messaging: messages and the registration token arrive as events, on
// the service's own thread.
class PushMessaging {
 public:
  using MessageHandler = std::function<void(const PushMessage&)>;
  using TokenHandler = std::function<void(const std::string&)>;

  virtual ~PushMessaging() = default;

  // Answer an id for removing the handler again.
  virtual int AddMessageReceived(MessageHandler handler) = 0;
  virtual int AddTokenReceived(TokenHandler handler) = 0;
  virtual void RemoveHandler(int id) = 0;
  virtual void SubscribeAsync(const std::string& topic, TaskCallback done) = 0;
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
  virtual void RequestPermissionAsync(TaskCallback done) = 0;
  virtual bool Busy() const { return false; }
};

}  // namespace outside
