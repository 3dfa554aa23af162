/*
 * Events pass from the calling thread to writer_, which appends them to the local log and, when an
 * endpoint is set, to the outbox; uploader_ then posts the outbox in batches, oldest first. The
 * outbox exists both as a deque and as a file, and outboxMutex_ covers changes to either, along
 * with the upload flag and the back-off. At most one upload is pending at a time, and each
 * schedules its successor until the outbox is empty. Lines left by an earlier run are loaded at
 * construction and go out first.
 */
#include "outside/desktop/DesktopAnalytics.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "outside/HttpClient.h"
#include "outside/desktop/Files.h"

namespace outside {

namespace {
// The wait doubles with each failure in a row: 250, 500, 1000 and so on up to 16000 ms, then 30000
// ms, because 32000 would pass the cap.
constexpr std::chrono::milliseconds kFirstBackoff{250};
constexpr std::chrono::milliseconds kLongestBackoff{30000};

nlohmann::ordered_json ParametersJson(const EventParameters& parameters) {
  // Starting from an object makes an event without parameters give {} rather than null.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& parameter : parameters)
    std::visit([&json, &parameter](const auto& v) { json[parameter.first] = v; }, parameter.second);
  return json;
}
}  // namespace

DesktopAnalytics::DesktopAnalytics(const ServiceSettings& settings, Logger log)
    : settings_(settings), log_(std::move(log)), runId_(RandomHex(16)) {
  if (!settings_.analyticsEndpoint.empty()) {
    LoadOutbox();
    // LoadOutbox locks this mutex itself and it is not recursive, so it can be taken only after
    // that call.
    std::lock_guard lock(outboxMutex_);
    if (!outbox_.empty()) ScheduleUpload(std::chrono::milliseconds(0));
  }
}

// Members go in reverse order of declaration: writer_ is joined first, while uploader_ still
// exists for a Record in progress that schedules an upload.
DesktopAnalytics::~DesktopAnalytics() = default;

void DesktopAnalytics::CheckAndFixDependenciesAsync(
    std::function<void(const TaskResult&, DependencyStatus)> done) {
  writer_.Post([done] { done(TaskResult::Completed(), DependencyStatus::Available); },
               settings_.latency);
}

void DesktopAnalytics::SetAnalyticsCollectionEnabled(bool enabled) { collecting_ = enabled; }

void DesktopAnalytics::LogEvent(const std::string& name, const EventParameters& parameters) {
  if (!collecting_) return;
  // Id and time are fixed here on the calling thread, so a slow disk does not shift them. The
  // counter gives ids ending in -0, -1, -2 within one run.
  Pending event{runId_ + "-" + std::to_string(sequence_++), std::chrono::system_clock::now(),
                name, parameters};
  writer_.Post([this, event = std::move(event)] { Record(event); });
}

void DesktopAnalytics::Record(const Pending& event) {
  nlohmann::ordered_json line;
  line["time"] = IsoTime(event.time);
  line["name"] = event.name;
  line["params"] = ParametersJson(event.parameters);
  std::string error;
  if (!AppendLine(settings_.dataDir / "analytics.jsonl", line.dump(), error))
    log_(Severity::Error, "Analytics: " + error);
  if (settings_.analyticsEndpoint.empty()) return;

  // The outbox line is the log line with the id put in front; the ordered JSON type keeps that
  // order.
  nlohmann::ordered_json queued;
  queued["id"] = event.id;
  for (auto& [key, value] : line.items()) queued[key] = value;
  std::string text = queued.dump();
  // File and deque grow under one lock, so the rewrite in Upload cannot fall between them and drop
  // this line from the file.
  std::lock_guard lock(outboxMutex_);
  if (!AppendLine(settings_.dataDir / "analytics_outbox.jsonl", text, error))
    log_(Severity::Error, "Analytics: " + error);
  outbox_.push_back(std::move(text));
  if (!uploadScheduled_) ScheduleUpload(std::chrono::milliseconds(0));
}

void DesktopAnalytics::LoadOutbox() {
  std::string content;
  if (!ReadFile(settings_.dataDir / "analytics_outbox.jsonl", content)) return;
  std::istringstream lines(content);
  std::string line;
  int broken = 0;
  std::lock_guard lock(outboxMutex_);
  while (std::getline(lines, line)) {
    if (line.empty()) continue;
    // With exceptions turned off, a malformed line comes back as a discarded value instead of
    // throwing.
    auto json = nlohmann::json::parse(line, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("id")) {
      ++broken;  // a line cut short by a crash
      continue;
    }
    outbox_.push_back(line);
  }
  if (broken)
    log_(Severity::Warning, "Analytics: " + std::to_string(broken) +
                                " unreadable line(s) in analytics_outbox.jsonl were skipped");
}

// Called with outboxMutex_ held.
void DesktopAnalytics::ScheduleUpload(std::chrono::milliseconds delay) {
  uploadScheduled_ = true;
  // An immediate upload counts as busy from the moment it is posted, a delayed one only while it
  // runs. Waiting out a back-off therefore does not keep Busy true.
  if (delay.count() == 0) ++postsInFlight_;
  uploader_.Post(
      [this, counted = delay.count() == 0] {
        if (!counted) ++postsInFlight_;
        Upload();
        --postsInFlight_;
      },
      delay);
}

void DesktopAnalytics::Upload() {
  std::vector<std::string> batch;
  {
    std::lock_guard lock(outboxMutex_);
    for (size_t i = 0; i < outbox_.size() && i < kBatchSize; ++i) batch.push_back(outbox_[i]);
  }
  if (batch.empty()) {
    std::lock_guard lock(outboxMutex_);
    // Clearing the flag lets the next Record schedule an upload again.
    uploadScheduled_ = false;
    return;
  }
  std::string body = "{\"events\":[";
  for (size_t i = 0; i < batch.size(); ++i) body += (i ? "," : "") + batch[i];
  body += "]}";
  // Sent without the lock, so events can still be recorded during a slow request. The stop flag is
  // passed along so that shutdown need not wait for the full timeout.
  HttpResponse response = Send({settings_.analyticsEndpoint, body, "application/json",
                                settings_.requestTimeout, &uploader_.Stopping()});
  bool accepted = response.status >= 200 && response.status < 300;

  std::lock_guard lock(outboxMutex_);
  if (!accepted) {
    backoff_ = backoff_.count() == 0 ? kFirstBackoff : std::min(backoff_ * 2, kLongestBackoff);
    log_(Severity::Warning,
         "Analytics: upload of " + std::to_string(batch.size()) + " event(s) failed (" +
             (response.status ? "HTTP " + std::to_string(response.status) : response.error) +
             "); retrying in " + std::to_string(backoff_.count()) + " ms");
    // uploadScheduled_ stays true through the wait, so new events join the outbox without cutting
    // the back-off short.
    ScheduleUpload(backoff_);
    return;
  }
  backoff_ = std::chrono::milliseconds(0);
  // The batch is still at the front: Record only appends at the back, and only Upload, on its
  // single thread, removes lines.
  outbox_.erase(outbox_.begin(), outbox_.begin() + static_cast<long>(batch.size()));
  std::string remaining;
  for (const auto& line : outbox_) remaining += line + "\n";
  std::string error;
  if (!WriteFileAtomically(settings_.dataDir / "analytics_outbox.jsonl", remaining, error))
    log_(Severity::Error, "Analytics: " + error);
  if (outbox_.empty())
    uploadScheduled_ = false;
  else
    ScheduleUpload(std::chrono::milliseconds(0));
}

bool DesktopAnalytics::Busy() const { return writer_.Busy() || postsInFlight_ > 0; }

}  // namespace outside
