/*
 * Makes one blocking HTTP request per call through libcurl and reads the waiting time a server
 * asks for. Send keeps a Transfer on its stack and gives its address to three callbacks, which
 * curl runs inside curl_easy_perform on the calling thread. They collect the body and the
 * Retry-After header and watch the cancel flag. A failed transfer comes back as an error text in
 * the response, not as an exception.
 */
#include "outside/HttpClient.h"

#include <curl/curl.h>

#include <charconv>
#include <memory>

namespace outside {

namespace {
// 1 << 20 is 1048576 bytes, the 1 MiB named in Send's error text.
constexpr size_t kMaxBody = 1 << 20;

struct Transfer {
  HttpResponse response;
  // Borrowed from the request, so the flag must outlive Send; null means the transfer cannot be
  // cancelled.
  const std::atomic<bool>* cancel = nullptr;
  // Curl reports a refused body just as a write error; this flag lets Send name the real cause.
  bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  // Checked before appending, so the body never grows past the limit; exactly 1 MiB still passes.
  // Returning fewer bytes than were given makes curl abort.
  if (transfer->response.body.size() + bytes > kMaxBody) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->response.body.append(data, bytes);
  return bytes;
}

// Curl passes one header line per call, without a closing zero, so the length must come from size
// * count. "Retry-After: 120\r\n" is stored as "120".
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  std::string line(data, size * count);
  constexpr std::string_view kName = "retry-after:";
  if (line.size() > kName.size()) {
    std::string head = line.substr(0, kName.size());
    // Header names ignore case. The cast to unsigned char is needed because tolower is undefined
    // for negative values.
    for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (head == kName) {
      std::string value = line.substr(kName.size());
      size_t first = value.find_first_not_of(" \t");
      size_t last = value.find_last_not_of(" \t\r\n");
      transfer->response.retryAfter =
          first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }
  }
  // The full count must be returned for skipped headers too, or curl ends the transfer.
  return size * count;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  // A result other than 0 makes curl abort the transfer.
  return transfer->cancel && transfer->cancel->load() ? 1 : 0;
}

struct CurlGlobal {
  CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
}  // namespace

HttpResponse Send(const HttpRequest& request) {
  // A function-local static is set up once, even with several threads calling, and before the
  // first handle is made.
  static CurlGlobal global;
  Transfer transfer;
  transfer.cancel = request.cancel;
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    transfer.response.error = "the HTTP client could not start";
    return transfer.response;
  }
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps curl from using signals for its timeouts, which would be unsafe in a program with
  // several threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.timeout.count()));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &transfer);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  // Progress calls are off by default; without this line OnProgress would not run and cancelling
  // would have no effect.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  // Curl does not copy the list, so it must live until curl_easy_perform returns.
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  if (!request.body.empty()) {
    headers.reset(curl_slist_append(nullptr, ("Content-Type: " + request.contentType).c_str()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // Setting the fields turns the request into a POST; with an empty body it stays a GET. Curl
    // reads request.body in place, and the explicit size lets it hold zero bytes.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, request.body.c_str());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body.size()));
  }
  CURLcode code = curl_easy_perform(c);
  // Means the transfer itself failed; a 404 or 500 still counts as CURLE_OK and is told by its
  // status. The partial body is dropped.
  if (code != CURLE_OK) {
    transfer.response.status = 0;
    transfer.response.body.clear();
    transfer.response.error = transfer.tooLarge ? "the answer is larger than 1 MiB"
                                                : curl_easy_strerror(code);
    return transfer.response;
  }
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &transfer.response.status);
  return transfer.response;
}

std::optional<std::chrono::seconds> ParseRetryAfter(const std::string& value,
                                                    std::chrono::system_clock::time_point now) {
  long seconds = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
  // The whole text must be digits: "120" gives 120 seconds, while a date that starts with a digit
  // goes on to curl_getdate.
  if (ec == std::errc() && end == value.data() + value.size() && seconds >= 0)
    return std::chrono::seconds(seconds);
  time_t when = curl_getdate(value.c_str(), nullptr);
  if (when < 0) return std::nullopt;
  auto wait = std::chrono::system_clock::from_time_t(when) - now;
  // Rounds up so the wait does not end early: 1.2 seconds become 2. A date already past gives 0.
  return std::max(std::chrono::seconds(0), std::chrono::ceil<std::chrono::seconds>(wait));
}

}  // namespace outside
