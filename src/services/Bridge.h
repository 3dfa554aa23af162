#pragma once

#include "engine/core/Component.h"
#include "engine/resources/ComponentRegistry.h"

// The one facade through which game code reaches the outside services.
class Bridge : public engine::Component {
 public:
  static Bridge* Instance();

  void ShowInterstitialAd(bool force);
  void SendEventLoadLevel(int level);

 protected:
  void OnCreate() override;

 private:
  static engine::Ref<Bridge> instance;
};
