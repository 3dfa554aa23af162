#pragma once

#include <functional>
#include <string>
#include <vector>

namespace outside {

// The header-bidding partner that bids for the mediation service's first requests.
class HeaderBidding {
 public:
  virtual ~HeaderBidding() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual void SetTesting(bool on) = 0;
  virtual void SetLogging(bool on) = 0;
  virtual void SetUseGeolocation(bool on) = 0;
  virtual void SetMraidPolicy(const std::string& policy) = 0;
  virtual void SetBiddingNetwork(const std::string& network) = 0;
  virtual void SetSupportedMraidVersions(const std::vector<std::string>& versions) = 0;
  // Answers once, on the partner's thread, with a bid response or an error.
  virtual void RequestVideoAd(int width, int height, const std::string& slotId,
                              std::function<void(const std::string& bidResponse)> success,
                              std::function<void(const std::string& error)> failure) = 0;
  virtual bool Busy() const { return false; }
};

}  // namespace outside
