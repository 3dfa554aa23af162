#pragma once

#include <optional>
#include <string>

namespace outside {

struct AttributionEvent {
  std::string token;
  std::optional<double> revenue;
  std::string currency;
};

struct AdRevenue {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string adUnit;
  std::string placement;
};

// The ad-revenue sources the attribution service tells apart.
inline constexpr const char* kAdRevenueSourceMediation = "ad_mediation";
inline constexpr const char* kAdRevenueSourceSecondAds = "second_ad_service";

// The attribution service: tracked events, ad revenue and the push token.
class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual void TrackEvent(const AttributionEvent& event) = 0;
  virtual void TrackAdRevenue(const AdRevenue& revenue) = 0;
  virtual void SetPushToken(const std::string& token) = 0;
  virtual bool Busy() const { return false; }
};

}  // namespace outside
