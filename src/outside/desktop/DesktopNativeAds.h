/*
 * Turns each load request into either a numbered test ad or a no-fill error, decided in a job that
 * the worker runs after the configured latency. Callers therefore get their answer through the
 * callback, never as a return value.
 */
#pragma once

#include <atomic>

#include "outside/AdStandInSettings.h"
#include "outside/NativeAds.h"
#include "outside/Worker.h"
#include "outside/desktop/TestAdFill.h"

namespace outside {

// The native-ad service in test mode: numbered test ads after the latency.
class DesktopNativeAds : public NativeAds {
 public:
  explicit DesktopNativeAds(const AdStandInSettings& settings)
      : settings_(settings), fill_(settings, 4) {}

  void Load(std::function<void(std::optional<NativeAd>, std::optional<AdError>)> done) override {
    // The number is taken before the job is posted, so a load that ends without an ad still uses
    // one up: if the first load is not filled, the second brings "native-2".
    int number = next_++;
    worker_.Post(
        [this, number, done] {
          if (!fill_.Fills(settings_.native.fill)) {
            done(std::nullopt, AdError{3, fill_.NoFillReason()});
            return;
          }
          done(NativeAd{"native-" + std::to_string(number),
                        "Test native ad #" + std::to_string(number), "Ferrowick test ads", number},
               std::nullopt);
        },
        settings_.latency);
  }
  void RecordImpression(const std::string&, std::function<void(const AdValue&)> paid) override {
    // The revenue is copied into the job, which then needs nothing from this object.
    worker_.Post([paid, micros = settings_.native.revenueMicros] { paid({micros, "USD"}); });
  }
  bool Busy() const override { return worker_.Busy(); }

 private:
  AdStandInSettings settings_;
  TestAdFill fill_;
  std::atomic<int> next_{1};
  Worker worker_;  // last: its thread ends before the state it uses
};

}  // namespace outside
