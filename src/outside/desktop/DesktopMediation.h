#pragma once

#include <map>
#include <memory>
#include <mutex>

#include "outside/AdMediation.h"
#include "outside/AdStandInSettings.h"
#include "outside/Logger.h"
#include "outside/TestAdScreen.h"
#include "outside/Worker.h"
#include "outside/desktop/TestAdFill.h"

namespace outside {

// The mediation service in test mode: loads fill by the settings after their
// latency, and a shown ad is a test card in the game window.
class DesktopMediation : public AdMediation {
 public:
  DesktopMediation(const AdStandInSettings& settings, std::shared_ptr<TestAdScreen> screen,
                   Logger log);

  void SetSdkKey(const std::string& key) override;
  void Initialize(std::function<void()> initialized) override;
  void SetEvents(FullScreenFormat format, MediationEvents events) override;
  void Load(FullScreenFormat format, const std::string& adUnitId) override;
  bool IsReady(FullScreenFormat format, const std::string& adUnitId) const override;
  void Show(FullScreenFormat format, const std::string& adUnitId) override;
  void SetLocalExtraParameter(FullScreenFormat format, const std::string& adUnitId,
                              const std::string& key, const std::string& value) override;
  void ShowDebugger() override;
  std::string PlatformName() const override { return "Ferrowick Test Mediation"; }
  bool Busy() const override { return worker_.Busy(); }

 private:
  MediationEvents EventsOf(FullScreenFormat format) const;
  const TestAdFormat& FormatSettings(FullScreenFormat format) const;
  ImpressionData Impression(FullScreenFormat format, const std::string& adUnitId) const;

  AdStandInSettings settings_;
  std::shared_ptr<TestAdScreen> screen_;
  Logger log_;
  TestAdFill fill_;
  mutable std::mutex mutex_;
  std::map<FullScreenFormat, MediationEvents> events_;
  std::map<std::pair<FullScreenFormat, std::string>, bool> ready_;
  Worker worker_;  // last: its thread ends before the state it uses
};

}  // namespace outside
