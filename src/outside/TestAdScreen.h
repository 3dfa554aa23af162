#pragma once

#include <functional>
#include <string>

namespace outside {

// A full-screen test ad as the desktop ad services show it.
struct TestAd {
  std::string format;              // as the card names it: "Interstitial", "Rewarded", ...
  float seconds = 5;               // countdown
  float closableAfter = 0;         // the close button works from then on
  bool rewarded = false;           // the reward is earned when the countdown ends
  bool closeBeforeReward = false;  // a headless run closes it halfway, unrewarded
};

struct TestAdAnswers {
  std::function<void()> shown, rewarded, closed;
  // Not shown, with the reason: another full-screen ad is up, as a real
  // network refuses a second one.
  std::function<void(const std::string&)> failed;
};

// Where the desktop ad services draw their test ads: the game window. Callable
// from any thread; the answers come on the game's main thread.
class TestAdScreen {
 public:
  virtual ~TestAdScreen() = default;
  virtual void ShowFullScreen(const TestAd& ad, TestAdAnswers answers) = 0;
  // The newest visible banner is the one drawn at the bottom of the screen.
  virtual void SetBanner(int id, const std::string& label, bool visible) = 0;
  virtual void RemoveBanner(int id) = 0;
};

}  // namespace outside
