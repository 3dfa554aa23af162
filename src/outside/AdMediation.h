#pragma once

#include <functional>
#include <string>

#include "outside/AdTypes.h"

namespace outside {

enum class FullScreenFormat { Interstitial, Rewarded };

// What the mediation service tells of one impression.
struct ImpressionData {
  double Revenue = 0;  // US dollars
  std::string NetworkName, AdUnitIdentifier, AdFormat, Placement;
};

struct AdReward {
  std::string Label;
  int Amount = 0;
};

// The events of one format, from the service's own thread.
struct MediationEvents {
  std::function<void(const std::string& adUnitId, const ImpressionData&)> loaded;
  std::function<void(const std::string& adUnitId, const AdError&)> loadFailed;
  std::function<void(const std::string& adUnitId, const ImpressionData&)> displayed;
  std::function<void(const std::string& adUnitId, const ImpressionData&)> clicked;
  std::function<void(const std::string& adUnitId, const ImpressionData&)> hidden;
  std::function<void(const std::string& adUnitId, const AdError&, const ImpressionData&)>
      displayFailed;
  std::function<void(const std::string& adUnitId, const ImpressionData&)> revenuePaid;
  // Rewarded only.
  std::function<void(const std::string& adUnitId, const AdReward&, const ImpressionData&)>
      rewardReceived;
};

// The ad mediation service: interstitial and rewarded ads by unit id.
class AdMediation {
 public:
  virtual ~AdMediation() = default;
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize(std::function<void()> initialized) = 0;
  virtual void SetEvents(FullScreenFormat format, MediationEvents events) = 0;
  virtual void Load(FullScreenFormat format, const std::string& adUnitId) = 0;
  virtual bool IsReady(FullScreenFormat format, const std::string& adUnitId) const = 0;
  virtual void Show(FullScreenFormat format, const std::string& adUnitId) = 0;
  virtual void SetLocalExtraParameter(FullScreenFormat format, const std::string& adUnitId,
                                      const std::string& key, const std::string& value) = 0;
  virtual void ShowDebugger() = 0;
  // The platform's name, as revenue reports and bidders name it.
  virtual std::string PlatformName() const = 0;
  virtual bool Busy() const { return false; }
};

// The keys under which the mediation service takes a header-bidding answer.
inline constexpr const char* kBidResponseKey = "header_bidding_response";
inline constexpr const char* kBidErrorKey = "header_bidding_error";

}  // namespace outside
