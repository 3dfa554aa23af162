/*
 * Plays the load and show cycle of the mediation with test cards. Load marks a pair of format and
 * ad unit as ready when fill_ agrees, Show uses that mark up and hands a card to the screen, and
 * the screen's answers come back as the events set for the format. Events are raised on worker_'s
 * thread while callers use the same maps from theirs, so mutex_ guards events_ and ready_. An
 * outcome whose handler is not set is dropped silently.
 */
#include "outside/desktop/DesktopMediation.h"

#include <utility>

namespace outside {

DesktopMediation::DesktopMediation(const AdStandInSettings& settings,
                                   std::shared_ptr<TestAdScreen> screen, Logger log)
    : settings_(settings), screen_(std::move(screen)), log_(std::move(log)), fill_(settings, 1) {}

void DesktopMediation::SetSdkKey(const std::string&) {}

void DesktopMediation::Initialize(std::function<void()> initialized) {
  worker_.Post(std::move(initialized), settings_.latency);
}

void DesktopMediation::SetEvents(FullScreenFormat format, MediationEvents events) {
  std::lock_guard lock(mutex_);
  events_[format] = std::move(events);
}

// Returns a copy, so handlers run without the lock and may call Load, Show or SetEvents
// themselves. A format with no events set gives an empty set, which is why each handler is tested
// before its call.
MediationEvents DesktopMediation::EventsOf(FullScreenFormat format) const {
  std::lock_guard lock(mutex_);
  auto it = events_.find(format);
  return it == events_.end() ? MediationEvents{} : it->second;
}

const TestAdFormat& DesktopMediation::FormatSettings(FullScreenFormat format) const {
  return format == FullScreenFormat::Rewarded ? settings_.rewarded : settings_.interstitial;
}

ImpressionData DesktopMediation::Impression(FullScreenFormat format,
                                            const std::string& adUnitId) const {
  bool rewarded = format == FullScreenFormat::Rewarded;
  return {FormatSettings(format).revenueUsd, "Test Network", adUnitId,
          rewarded ? "REWARDED" : "INTER", ""};
}

void DesktopMediation::Load(FullScreenFormat format, const std::string& adUnitId) {
  worker_.Post(
      [this, format, adUnitId] {
        MediationEvents events = EventsOf(format);
        if (!fill_.Fills(FormatSettings(format).fill)) {
          if (events.loadFailed) events.loadFailed(adUnitId, {204, fill_.NoFillReason()});
          return;
        }
        {
          std::lock_guard lock(mutex_);
          // Marked before loaded is raised, so a handler that asks IsReady or calls Show at once
          // finds the ad.
          ready_[{format, adUnitId}] = true;
        }
        if (events.loaded) events.loaded(adUnitId, Impression(format, adUnitId));
      },
      settings_.latency);
}

bool DesktopMediation::IsReady(FullScreenFormat format, const std::string& adUnitId) const {
  std::lock_guard lock(mutex_);
  auto it = ready_.find({format, adUnitId});
  return it != ready_.end() && it->second;
}

void DesktopMediation::Show(FullScreenFormat format, const std::string& adUnitId) {
  bool ready = false;
  {
    std::lock_guard lock(mutex_);
    // Reads the mark and clears it in one step under the lock, so one load serves one Show. A pair
    // never loaded gets a new entry that is false.
    ready = std::exchange(ready_[{format, adUnitId}], false);
  }
  ImpressionData impression = Impression(format, adUnitId);
  if (!ready) {
    worker_.Post([this, format, adUnitId, impression] {
      // Handlers are looked up when the event is delivered, not when Show was called, so a later
      // SetEvents still takes effect.
      if (auto failed = EventsOf(format).displayFailed)
        failed(adUnitId, {-23, "The ad is not ready"}, impression);
    });
    return;
  }
  bool rewarded = format == FullScreenFormat::Rewarded;
  const TestAdFormat& shown = FormatSettings(format);
  // The last field makes a headless run in Skip mode close a rewarded card early, which exercises
  // the path without a reward; interstitials are not affected.
  TestAd ad{rewarded ? "Rewarded" : "Interstitial", shown.seconds, shown.closableAfter, rewarded,
            rewarded && settings_.headless && settings_.mode == AdsMode::Skip};
  // The answers reach the manager from this service's own thread, as a real one's would.
  auto post = [this, format, adUnitId, impression](auto event) {
    // Wraps an event so that the screen's call only queues it. The worker runs jobs without delay
    // in posting order, so displayed, reward and hidden keep the order in which the screen
    // answered.
    return [this, format, adUnitId, impression, event] {
      worker_.Post([this, format, adUnitId, impression, event] {
        event(EventsOf(format), adUnitId, impression);
      });
    };
  };
  // The answers are given in the order shown, rewarded, closed, failed. Being shown raises two
  // events in one job, displayed first and then the revenue.
  screen_->ShowFullScreen(
      ad, {post([](const MediationEvents& e, const std::string& unit, const ImpressionData& info) {
             if (e.displayed) e.displayed(unit, info);
             if (e.revenuePaid) e.revenuePaid(unit, info);
           }),
           post([](const MediationEvents& e, const std::string& unit, const ImpressionData& info) {
             if (e.rewardReceived) e.rewardReceived(unit, {"reward", 1}, info);
           }),
           post([](const MediationEvents& e, const std::string& unit, const ImpressionData& info) {
             if (e.hidden) e.hidden(unit, info);
           }),
           [this, format, adUnitId, impression](const std::string& reason) {
             worker_.Post([this, format, adUnitId, impression, reason] {
               {
                 std::lock_guard lock(mutex_);
                 // Show cleared the mark before asking the screen, so a refusal sets it again,
                 // ahead of displayFailed, and the handler can retry without a new Load.
                 ready_[{format, adUnitId}] = true;  // not used up
               }
               if (auto failed = EventsOf(format).displayFailed)
                 failed(adUnitId, {-24, reason}, impression);
             });
           }});
}

void DesktopMediation::SetLocalExtraParameter(FullScreenFormat, const std::string&,
                                              const std::string&, const std::string&) {}

void DesktopMediation::ShowDebugger() {
  log_(Severity::Info, "Mediation debugger: test mode, every ad unit serves test ads");
}

}  // namespace outside
