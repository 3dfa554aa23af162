#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/net/Http.h"

namespace engine {

class Engine;
class WebRequests;

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

struct WebRequestLimits {
  std::chrono::milliseconds connectTimeout{10000};
  std::chrono::milliseconds timeout{120000};  // the whole transfer
  size_t maxBytes = 64u << 20;
};

// One GET request. Its answer is filled in on the main thread, where the
// engine's dispatcher runs (the start of the next frame); until then IsDone()
// is false.
class WebRequest {
 public:
  const std::string& Url() const { return url_; }
  bool IsDone() const { return result_ != WebResult::InProgress; }
  WebResult Result() const { return result_; }
  long ResponseCode() const { return responseCode_; }
  // Why it failed; empty on success.
  const std::string& Error() const { return error_; }
  // The body of a successful answer.
  const std::string& Bytes() const { return bytes_; }
  // Lets the body go once it has been used.
  void Dispose() { std::string().swap(bytes_); }

 private:
  friend class WebRequests;
  void Finish(HttpResponse response);

  std::string url_;
  std::function<void(WebRequest&)> done_;
  WebResult result_ = WebResult::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::string bytes_;
};

// GET requests over http and https, any number at once on one thread of
// their own; nothing blocks a frame. The engine's Service<WebRequests>().
class WebRequests {
 public:
  explicit WebRequests(Engine& engine);
  ~WebRequests();
  WebRequests(const WebRequests&) = delete;
  WebRequests& operator=(const WebRequests&) = delete;

  // done, when given, runs on the main thread once the answer is in.
  std::shared_ptr<WebRequest> Get(std::string url, WebRequestLimits limits = {},
                                  std::function<void(WebRequest&)> done = {});
  // Requests sent whose answers have not reached the main thread yet.
  size_t InFlight() const;

 private:
  class Pump;
  static void Finish(WebRequest& request, HttpResponse response) {
    request.Finish(std::move(response));
  }
  std::unique_ptr<Pump> pump_;
};

}  // namespace engine
