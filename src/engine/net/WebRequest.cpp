/*
 * Runs GET requests side by side on one background thread and brings each answer back to the main
 * thread. Get wraps the request and its curl transfer in a Job and queues it with the Pump, whose
 * thread starts with the first job. That thread moves jobs into curl's multi handle, takes
 * finished ones out and posts their responses to the dispatcher, where WebRequest::Finish sets the
 * result and runs the callback. The in-flight count rises in Add and falls once the answer is
 * handled or could not be posted.
 */
#include "engine/net/WebRequest.h"

#include <atomic>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/net/HttpTransfer.h"

namespace engine {

namespace {

struct Job {
  std::shared_ptr<WebRequest> request;
  std::unique_ptr<HttpTransfer> transfer;
};

}  // namespace

// The thread that drives curl's multi interface: new jobs join it, finished
// ones are posted to the main thread.
class WebRequests::Pump {
 public:
  explicit Pump(std::shared_ptr<MainThreadDispatcher> mainThread)
      : mainThread_(std::move(mainThread)) {
    EnsureCurl();
    multi_ = curl_multi_init();
  }

  // The thread must be joined before running_ is touched, and each handle must leave the multi
  // handle before its transfer frees it. Jobs not finished by now are dropped: their requests stay
  // InProgress and their callbacks do not run.
  ~Pump() {
    stopping_ = true;
    if (multi_) curl_multi_wakeup(multi_);
    if (thread_.joinable()) thread_.join();
    for (auto& [handle, job] : running_) curl_multi_remove_handle(multi_, handle);
    running_.clear();
    if (multi_) curl_multi_cleanup(multi_);
  }

  void Add(Job job) {
    ++*inFlight_;
    if (!multi_) {
      // Even this immediate failure goes through the dispatcher, so callers see one path for every
      // outcome.
      Deliver(std::move(job.request), job.transfer->Finish(CURLE_FAILED_INIT));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(job));
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    // Cuts short a poll in progress, so the new job need not wait up to a second.
    curl_multi_wakeup(multi_);
  }

  size_t InFlight() const { return *inFlight_; }

 private:
  void Run() {
    while (!stopping_) {
      TakeIncoming();
      int active = 0;
      curl_multi_perform(multi_, &active);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        // Removing the handle invalidates message, so its handle and code are copied out first.
        CURL* handle = message->easy_handle;
        CURLcode code = message->data.result;
        curl_multi_remove_handle(multi_, handle);
        auto found = running_.find(handle);
        if (found == running_.end()) continue;
        Job job = std::move(found->second);
        running_.erase(found);
        Deliver(std::move(job.request), job.transfer->Finish(code));
      }
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
  }

  void TakeIncoming() {
    std::vector<Job> jobs;
    {
      std::lock_guard lock(mutex_);
      // Swapping keeps the lock short: curl is called after it is released, and Add is not held up
      // meanwhile.
      jobs.swap(incoming_);
    }
    for (Job& job : jobs) {
      CURL* handle = job.transfer->Handle();
      if (!handle || curl_multi_add_handle(multi_, handle) != CURLM_OK) {
        Deliver(std::move(job.request), job.transfer->Finish(CURLE_FAILED_INIT));
        continue;
      }
      running_.emplace(handle, std::move(job));
    }
  }

  void Deliver(std::shared_ptr<WebRequest> request, HttpResponse response) {
    bool posted = mainThread_->Post(
        [inFlight = inFlight_, request, response = std::move(response)]() mutable {
          WebRequests::Finish(*request, std::move(response));
          --*inFlight;
        });
    // The closure that would have lowered the count will not run, so it is lowered here.
    if (!posted) --*inFlight_;
  }

  std::shared_ptr<MainThreadDispatcher> mainThread_;
  CURLM* multi_ = nullptr;
  std::mutex mutex_;
  std::vector<Job> incoming_;
  std::map<CURL*, Job> running_;  // the pump's thread only
  // Shared with the answers posted, which may run after the pump has gone.
  std::shared_ptr<std::atomic<size_t>> inFlight_ = std::make_shared<std::atomic<size_t>>(0);
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

void WebRequest::Finish(HttpResponse response) {
  responseCode_ = response.status;
  // Must come before the status test, since an oversized answer also has status 0 and would pass
  // for a connection error.
  if (response.tooLarge) {
    result_ = WebResult::DataProcessingError;
    error_ = response.error;
  } else if (response.status == 0) {
    result_ = WebResult::ConnectionError;
    error_ = response.error.empty() ? "no answer" : response.error;
  } else if (response.status >= 400) {
    result_ = WebResult::ProtocolError;
    error_ = "HTTP/1.1 " + std::to_string(response.status);
  } else {
    result_ = WebResult::Success;
    bytes_ = std::move(response.body);
  }
  // Runs from a local, so whatever the callback captured is released after the call, even a
  // pointer to this very request.
  if (auto done = std::move(done_)) done(*this);
}

WebRequests::WebRequests(Engine& engine) : pump_(std::make_unique<Pump>(engine.MainThread())) {}

// Defined here because destroying the unique_ptr needs the complete Pump type.
WebRequests::~WebRequests() = default;

std::shared_ptr<WebRequest> WebRequests::Get(std::string url, WebRequestLimits limits,
                                             std::function<void(WebRequest&)> done) {
  auto request = std::make_shared<WebRequest>();
  request->url_ = std::move(url);
  request->done_ = std::move(done);
  HttpRequest http;
  http.url = request->url_;
  http.timeout = limits.timeout;
  http.connectTimeout = limits.connectTimeout;
  http.maxBody = limits.maxBytes;
  // The callback and URL are set before the job is queued. HttpTransfer copies http, so the local
  // may go out of scope.
  Job job{request, std::make_unique<HttpTransfer>(http)};
  pump_->Add(std::move(job));
  return request;
}

size_t WebRequests::InFlight() const {
  return pump_->InFlight();
}

}  // namespace engine
