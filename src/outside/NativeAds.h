#pragma once

#include <functional>
#include <optional>
#include <string>

#include "outside/AdTypes.h"

namespace outside {

// One native ad: what its holder draws.
struct NativeAd {
  std::string id;
  std::string title;
  std::string advertiser;
  int picture = 0;  // which of the service's pictures
};

// The native-ad service that fills the holders in the screens.
class NativeAds {
 public:
  virtual ~NativeAds() = default;
  // Answers once, on the service's thread, with an ad or an error.
  virtual void Load(std::function<void(std::optional<NativeAd>, std::optional<AdError>)> done) = 0;
  // The ad was seen; paid answers with what the impression earned.
  virtual void RecordImpression(const std::string& adId,
                                std::function<void(const AdValue&)> paid) = 0;
  virtual bool Busy() const { return false; }
};

}  // namespace outside
