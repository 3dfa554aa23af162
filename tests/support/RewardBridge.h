#pragma once

#include "services/Bridge.h"

namespace test {

// A bridge whose rewarded ads pay out at once, or never, and that counts them.
class RewardBridge : public Bridge {
 public:
  bool pays = true;
  int asked = 0;
  void ShowRewardedAd(Callback<> OnCompleted) override {
    ++asked;
    if (pays) OnCompleted();
  }
};

}  // namespace test
