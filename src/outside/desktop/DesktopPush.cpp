/*
 * Stands in for a push service with two local files: one keeps the registration token between
 * runs, the other may hold a single message to deliver. The constructor reads both, so token and
 * message are settled before a handler can be added. Adding a handler posts a delivery to the
 * worker, which runs it after the latency and calls the handlers from there. One mutex guards the
 * handler lists and both deliveries.
 */
#include "outside/desktop/DesktopPush.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "outside/JsonText.h"
#include "outside/desktop/Files.h"

namespace outside {

namespace {
constexpr const char* kTokenFile = "push_token";
}  // namespace

std::optional<PushMessage> ReadPushMessage(const std::filesystem::path& file, std::string& error) {
  std::string content;
  if (!ReadFile(file, content)) {
    error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  // With exceptions turned off by the last argument, bad JSON comes back as a discarded value,
  // which the next check catches.
  auto doc = nlohmann::json::parse(content, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = file.string() + ": not a JSON object";
    return std::nullopt;
  }
  PushMessage message;
  std::string title, body, channel, link, why;
  // The chain stops at the first field that fails, so the reported reason belongs to that field.
  bool ok = ReadText(doc, "title", title, why) && ReadText(doc, "body", body, why) &&
            ReadText(doc, "channelId", channel, why) && ReadText(doc, "sender", message.From, why) &&
            ReadText(doc, "link", link, why);
  if (ok && doc.contains("data")) {
    const auto& data = doc["data"];
    if (!data.is_object()) {
      ok = false;
      why = "\"data\" must be an object of texts";
    } else {
      for (const auto& [key, value] : data.items()) {
        if (!value.is_string()) {
          ok = false;
          why = "\"data\".\"" + key + "\" must be a text";
          break;
        }
        message.Data.emplace_back(key, value.get<std::string>());
      }
    }
  }
  if (!ok) {
    error = file.string() + ": " + why;
    return std::nullopt;
  }
  // Presence decides, not content: {"title": ""} still makes a notification with empty texts,
  // while a file with only "data" leaves the notification unset.
  if (doc.contains("title") || doc.contains("body") || doc.contains("channelId")) {
    message.notification = Notification{title, body, std::nullopt};
    if (doc.contains("channelId")) message.notification->Android = AndroidNotificationParams{channel};
  }
  if (doc.contains("link")) message.Link = link;
  return message;
}

DesktopPush::DesktopPush(const ServiceSettings& settings, Logger log)
    : settings_(settings), log_(std::move(log)) {
  std::string stored;
  // A stored token is kept only at exactly 64 characters; a file that gained a trailing newline
  // has 65 and is replaced by a new token.
  if (ReadFile(settings_.dataDir / kTokenFile, stored) && stored.size() == 64 &&
      std::all_of(stored.begin(), stored.end(), [](char c) { return std::isxdigit(c); })) {
    token_ = stored;
  } else {
    token_ = RandomHex(64);
    std::string error;
    // A failed write is only logged: the new token still serves this run, but the next run will
    // not find it.
    if (!WriteFileAtomically(settings_.dataDir / kTokenFile, token_, error))
      log_(Severity::Error, "Push: " + error);
  }
  if (!settings_.pushMessageFile.empty()) {
    std::string error;
    message_ = ReadPushMessage(settings_.pushMessageFile, error);
    if (!message_) log_(Severity::Error, "Push message not delivered: " + error);
  }
}

int DesktopPush::AddMessageReceived(MessageHandler handler) {
  std::lock_guard lock(handlersMutex_);
  messageHandlers_.emplace_back(nextId_, std::move(handler));
  if (message_) worker_.Post([this] { DeliverMessage(); }, settings_.latency);
  // Both handler lists draw on this one counter, so an id is unique across them and RemoveHandler
  // can search both.
  return nextId_++;
}

int DesktopPush::AddTokenReceived(TokenHandler handler) {
  std::lock_guard lock(handlersMutex_);
  tokenHandlers_.emplace_back(nextId_, std::move(handler));
  worker_.Post([this] { DeliverToken(); }, settings_.latency);
  return nextId_++;
}

void DesktopPush::RemoveHandler(int id) {
  std::lock_guard lock(handlersMutex_);
  std::erase_if(messageHandlers_, [id](const auto& h) { return h.first == id; });
  std::erase_if(tokenHandlers_, [id](const auto& h) { return h.first == id; });
}

void DesktopPush::DeliverMessage() {
  std::lock_guard lock(handlersMutex_);
  // Each added handler posts a delivery, but the first one that finds a handler clears the message
  // and the later ones stop here. With no handler left, the message stays for the next one added.
  if (!message_ || messageHandlers_.empty()) return;
  for (auto& [id, handler] : messageHandlers_) handler(*message_);
  message_.reset();
}

void DesktopPush::DeliverToken() {
  std::lock_guard lock(handlersMutex_);
  // Each token handler added posts one such delivery to the whole list. The mutex is held and is
  // not recursive, so a handler must not add or remove handlers itself.
  for (auto& [id, handler] : tokenHandlers_) handler(token_);
}

void DesktopPush::SubscribeAsync(const std::string& topic, TaskCallback done) {
  worker_.Post(
      [this, topic, done] {
        if (topic.empty()) {
          done(TaskResult::Faulted({"the topic is empty", true, MessagingError::InvalidTopic}));
          return;
        }
        log_(Severity::Info, "Push: subscribed to topic " + topic);
        done(TaskResult::Completed());
      },
      settings_.latency);
}

void DesktopPush::SetTokenRegistrationOnInitEnabled(bool enabled) {
  log_(Severity::Info,
       std::string("Push: token registration at start-up ") + (enabled ? "on" : "off"));
}

void DesktopPush::RequestPermissionAsync(TaskCallback done) {
  worker_.Post([done] { done(TaskResult::Completed()); }, settings_.latency);
}

}  // namespace outside
