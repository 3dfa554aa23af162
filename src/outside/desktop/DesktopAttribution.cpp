/*
 * Turns each report into one JSON line on the calling thread and leaves the file access to a
 * single worker. The kind field tells the three sorts of line apart. Since they all go through
 * Write with no delay, they reach the file in the order they were posted.
 */
#include "outside/desktop/DesktopAttribution.h"

#include <nlohmann/json.hpp>

#include "outside/desktop/Files.h"

namespace outside {

DesktopAttribution::DesktopAttribution(const ServiceSettings& settings, Logger log)
    : settings_(settings), log_(std::move(log)) {}

void DesktopAttribution::Write(std::string line) {
  // A failed append is logged and the line is not tried again; the caller gets no answer.
  worker_.Post([this, line = std::move(line)] {
    std::string error;
    if (!AppendLine(settings_.dataDir / "attribution.jsonl", line, error))
      log_(Severity::Error, "Attribution: " + error);
  });
}

void DesktopAttribution::TrackEvent(const AttributionEvent& event) {
  nlohmann::ordered_json line;
  line["time"] = IsoTime(std::chrono::system_clock::now());
  line["kind"] = "event";
  line["token"] = event.token;
  // Without a revenue both keys are left out, so a currency never stands alone.
  if (event.revenue) {
    line["revenue"] = *event.revenue;
    line["currency"] = event.currency;
  }
  Write(line.dump());
}

void DesktopAttribution::TrackAdRevenue(const AdRevenue& revenue) {
  nlohmann::ordered_json line;
  line["time"] = IsoTime(std::chrono::system_clock::now());
  line["kind"] = "ad_revenue";
  line["source"] = revenue.source;
  line["revenue"] = revenue.revenue;
  line["currency"] = revenue.currency;
  line["network"] = revenue.network;
  line["adUnit"] = revenue.adUnit;
  line["placement"] = revenue.placement;
  Write(line.dump());
}

void DesktopAttribution::SetPushToken(const std::string& token) {
  nlohmann::ordered_json line;
  line["time"] = IsoTime(std::chrono::system_clock::now());
  line["kind"] = "push_token";
  line["token"] = token;
  Write(line.dump());
}

}  // namespace outside
