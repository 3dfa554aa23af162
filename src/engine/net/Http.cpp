/*
 * Carries one HTTP request through a curl easy handle and turns the outcome into an HttpResponse.
 * The constructor sets the options and hands curl this object, curl calls the static callbacks
 * while it transfers, and Finish takes what they gathered. Send does all this while blocking its
 * caller; other code can drive the handle itself, as long as it calls Finish with curl's result
 * code.
 */
#include "engine/net/Http.h"

#include <charconv>

#include "engine/net/HttpTransfer.h"

namespace engine {

// The function-local static makes the set-up run once even when several threads get here together;
// the others wait for the first.
void EnsureCurl() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)ready;
}

// Curl keeps plain pointers to this object and to the POST body, so the options are set from the
// request_ copy and not from the caller's argument.
HttpTransfer::HttpTransfer(const HttpRequest& request)
    : request_(request), curl_(nullptr, curl_easy_cleanup), headers_(nullptr, curl_slist_free_all) {
  EnsureCurl();
  curl_.reset(curl_easy_init());
  CURL* c = curl_.get();
  if (!c) return;
  auto connect = request_.connectTimeout.value_or(request_.timeout);
  curl_easy_setopt(c, CURLOPT_URL, request_.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Without this curl may use signals for its timeouts, which does not go well with several
  // threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request_.timeout.count()));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect.count()));
  // Curl can apply this up front only when the server announces a length; OnBody counts the bytes
  // for the rest.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request_.maxBody));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);
  // Curl skips the progress callback by default, and with it the check of cancel.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  if (!request_.body.empty()) {
    headers_.reset(curl_slist_append(nullptr, ("Content-Type: " + request_.contentType).c_str()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers_.get());
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request_.body.c_str());
    // The explicit size lets a body with zero bytes in it go out whole.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(request_.body.size()));
  }
}

size_t HttpTransfer::OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  size_t bytes = size * count;
  if (transfer->response_.body.size() + bytes > transfer->request_.maxBody) {
    transfer->response_.tooLarge = true;
    // Taking fewer bytes than offered makes curl abort. With a maxBody of 1000 and 900 bytes held,
    // a chunk of 100 still fits and one of 101 ends the transfer.
    return 0;
  }
  transfer->response_.body.append(data, bytes);
  return bytes;
}

size_t HttpTransfer::OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  std::string line(data, size * count);
  constexpr std::string_view kName = "retry-after:";
  if (line.size() > kName.size()) {
    std::string head = line.substr(0, kName.size());
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == kName) {
      std::string value = line.substr(kName.size());
      size_t first = value.find_first_not_of(" \t");
      size_t last = value.find_last_not_of(" \t\r\n");
      // " 120\r\n" gives first 1 and last 3, hence "120". A header with no value ends up as an
      // empty string, which still differs from no header.
      transfer->response_.retryAfter =
          first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }
  }
  return size * count;
}

// A nonzero return makes curl abort, so a cancelled request ends in Finish as a failed one with
// status 0.
int HttpTransfer::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<HttpTransfer*>(user);
  return transfer->request_.cancel && transfer->request_.cancel->load() ? 1 : 0;
}

// Moves the gathered response out, so it is good for one call per transfer.
HttpResponse HttpTransfer::Finish(CURLcode code) {
  HttpResponse response = std::move(response_);
  if (!curl_) {
    response.error = "the HTTP client could not start";
    return response;
  }
  // Here curl refused the announced length itself, so OnBody never had the chance to set the flag.
  if (code == CURLE_FILESIZE_EXCEEDED) response.tooLarge = true;
  if (code != CURLE_OK) {
    response.status = 0;
    response.body.clear();
    response.error = response.tooLarge ? "the answer is larger than " +
                                             std::to_string(request_.maxBody) + " bytes"
                                       : curl_easy_strerror(code);
    return response;
  }
  curl_easy_getinfo(curl_.get(), CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

HttpResponse Send(const HttpRequest& request) {
  HttpTransfer transfer(request);
  CURLcode code = transfer.Handle() ? curl_easy_perform(transfer.Handle()) : CURLE_FAILED_INIT;
  return transfer.Finish(code);
}

std::optional<std::chrono::seconds> ParseRetryAfter(const std::string& value,
                                                    std::chrono::system_clock::time_point now) {
  long seconds = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // The number must fill the whole value: "120" is 120 seconds, while "12x" goes on to the date
  // parser.
  if (ec == std::errc() && end == value.data() + value.size() && seconds >= 0)
    return std::chrono::seconds(seconds);
  time_t when = curl_getdate(value.c_str(), nullptr);
  if (when < 0) return std::nullopt;
  auto wait = std::chrono::system_clock::from_time_t(when) - now;
  // A date already past means no wait, and 1.2 seconds rounds up to 2 so that the caller is not
  // early.
  return std::max(std::chrono::seconds(0), std::chrono::ceil<std::chrono::seconds>(wait));
}

}  // namespace engine
