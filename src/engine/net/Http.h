#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

struct HttpResponse {
  long status = 0;  // 0: no answer (connection error, timeout, too large)
  std::string body;
  std::string error;                      // why there was no answer
  bool tooLarge = false;                  // the answer passed maxBody and was dropped
  std::optional<std::string> retryAfter;  // the Retry-After header, when sent
};

struct HttpRequest {
  std::string url;
  std::string body;  // POST when not empty
  std::string contentType = "application/json";
  std::chrono::milliseconds timeout{5000};
  const std::atomic<bool>* cancel = nullptr;  // gives up when it becomes true
  // Nothing: the whole timeout may go on connecting.
  std::optional<std::chrono::milliseconds> connectTimeout = std::nullopt;
  size_t maxBody = 1 << 20;
};

// One bounded request over HTTP or HTTPS (peers are verified); never throws.
HttpResponse Send(const HttpRequest& request);

// Seconds to wait from a Retry-After value (delay seconds or an HTTP date), from now.
std::optional<std::chrono::seconds> ParseRetryAfter(const std::string& value,
                                                    std::chrono::system_clock::time_point now);

}  // namespace engine
