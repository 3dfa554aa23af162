/*
 * Answers video ad requests with a made-up bid string or a failure, through a worker, so the
 * callbacks run on the worker's thread and not inside the request. Settings calls change nothing,
 * and a request does not depend on Initialize having been called.
 */
#pragma once

#include "outside/AdStandInSettings.h"
#include "outside/HeaderBidding.h"
#include "outside/Worker.h"

namespace outside {

// The header-bidding partner in test mode: every request gets a test bid
// after the latency, or none with --ads no-fill.
class DesktopHeaderBidding : public HeaderBidding {
 public:
  explicit DesktopHeaderBidding(const AdStandInSettings& settings) : settings_(settings) {}

  void Initialize(const std::string&) override {}
  void SetTesting(bool) override {}
  void SetLogging(bool) override {}
  void SetUseGeolocation(bool) override {}
  void SetMraidPolicy(const std::string&) override {}
  void SetBiddingNetwork(const std::string&) override {}
  void SetSupportedMraidVersions(const std::vector<std::string>&) override {}
  void RequestVideoAd(int width, int height, const std::string& slotId,
                      std::function<void(const std::string&)> success,
                      std::function<void(const std::string&)> failure) override {
    bool bids = settings_.mode != AdsMode::NoFill;
    // Slot "a" at 320 by 480 gives "test-bid:a:320x480".
    std::string bid =
        "test-bid:" + slotId + ":" + std::to_string(width) + "x" + std::to_string(height);
    // The job holds copies of all it needs, so it does not touch this object's settings. Exactly
    // one of the two callbacks is called.
    worker_.Post([bids, bid, success, failure] { bids ? success(bid) : failure("no bid"); },
                 settings_.latency);
  }
  bool Busy() const override { return worker_.Busy(); }

 private:
  AdStandInSettings settings_;
  // Declared last so that its thread is joined before the other members go.
  Worker worker_;
};

}  // namespace outside
