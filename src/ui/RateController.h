#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

class RatePopup;

// Decides when the five-star prompt shows: at the level milestones, once
// each, and never again after the player has pressed the rate button.
class RateController : public engine::Component {
 public:
  static constexpr const char* HasRateKey = "HasRateKey";
  static constexpr const char* RateLevelKey = "RateLevelKey";

  static engine::Ref<RateController> instance;

  engine::Ref<RatePopup> ratePopup;

  bool HasRate() const;
  void SetHasRate(bool value);
  void CheckRateStatus();

  static void Describe(engine::FieldList<RateController>& f);

 protected:
  void OnCreate() override;

 private:
  int RateLevel() const;
  void SetRateLevel(int value);
  void ShowRatePopup();
};
