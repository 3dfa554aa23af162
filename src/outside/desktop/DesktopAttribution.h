#pragma once

#include "outside/Attribution.h"
#include "outside/Logger.h"
#include "outside/ServiceSettings.h"
#include "outside/Worker.h"

namespace outside {

// Events, ad-revenue records and the push token, as JSON lines in
// attribution.jsonl in the data folder, written off the calling thread.
class DesktopAttribution : public Attribution {
 public:
  DesktopAttribution(const ServiceSettings& settings, Logger log);

  void TrackEvent(const AttributionEvent& event) override;
  void TrackAdRevenue(const AdRevenue& revenue) override;
  void SetPushToken(const std::string& token) override;
  bool Busy() const override { return worker_.Busy(); }

 private:
  void Write(std::string line);

  ServiceSettings settings_;
  Logger log_;
  Worker worker_;
};

}  // namespace outside
