#pragma once

#include <curl/curl.h>

#include <memory>

#include "engine/net/Http.h"

namespace engine {

// One request on a curl handle, shared by the blocking client and the
// engine's web requests: the options, the body kept within its limit, the
// answer read once curl is done with it.
class HttpTransfer {
 public:
  explicit HttpTransfer(const HttpRequest& request);
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Nothing when curl could not make a handle.
  CURL* Handle() const { return curl_.get(); }
  // What came back, once curl finished the transfer with code.
  HttpResponse Finish(CURLcode code);

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* user);
  static size_t OnHeader(char* data, size_t size, size_t count, void* user);
  static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

  HttpRequest request_;
  HttpResponse response_;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl_;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers_;
};

// curl's process-wide set-up, done once before the first handle.
void EnsureCurl();

}  // namespace engine
