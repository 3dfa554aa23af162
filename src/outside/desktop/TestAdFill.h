#pragma once

#include <mutex>
#include <random>

#include "outside/AdStandInSettings.h"

namespace outside {

// Decides, the same way in every run, which loads of a test ad service fill.
class TestAdFill {
 public:
  explicit TestAdFill(const AdStandInSettings& settings, unsigned seed)
      : settings_(settings), random_(seed) {}
  bool Fills(double fill) {
    std::lock_guard lock(mutex_);
    return settings_.Fills(fill, std::uniform_real_distribution<double>(0, 1)(random_));
  }
  const char* NoFillReason() const {
    return settings_.mode == AdsMode::NoFill ? "No fill (--ads no-fill)" : "No fill";
  }

 private:
  AdStandInSettings settings_;
  std::mutex mutex_;
  std::mt19937 random_;
};

}  // namespace outside
