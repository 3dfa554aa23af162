#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "outside/Logger.h"
#include "outside/PushMessaging.h"
#include "outside/ServiceSettings.h"
#include "outside/Worker.h"

namespace outside {

// A registration token made once and kept in the data folder; a message
// given in a file is delivered once a handler listens.
class DesktopPush : public PushMessaging {
 public:
  DesktopPush(const ServiceSettings& settings, Logger log);

  int AddMessageReceived(MessageHandler handler) override;
  int AddTokenReceived(TokenHandler handler) override;
  void RemoveHandler(int id) override;
  void SubscribeAsync(const std::string& topic, TaskCallback done) override;
  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  void RequestPermissionAsync(TaskCallback done) override;
  bool Busy() const override { return worker_.Busy(); }

  const std::string& Token() const { return token_; }

 private:
  void DeliverMessage();
  void DeliverToken();

  ServiceSettings settings_;
  Logger log_;
  std::string token_;
  std::optional<PushMessage> message_;  // not delivered yet
  // Held while handlers run, so that a removed handler is never called again.
  std::mutex handlersMutex_;
  int nextId_ = 1;
  std::vector<std::pair<int, MessageHandler>> messageHandlers_;
  std::vector<std::pair<int, TokenHandler>> tokenHandlers_;
  Worker worker_;
};

// Reads a message file: a JSON object with "title", "body", "channelId",
// "sender", "link" (texts) and "data" (an object of texts); all optional.
std::optional<PushMessage> ReadPushMessage(const std::filesystem::path& file, std::string& error);

}  // namespace outside
