/*
 * Plays the services' side of an ad test: waiting callbacks are taken out of the fakes' lists and
 * called, recorded loads are counted, and one fake per service is installed in a ServiceSet.
 * Callbacks run synchronously inside the answering call, so their effects can be checked as soon
 * as it returns.
 */
#include "outside/fake/FakeAds.h"

#include <algorithm>

namespace outside::fake {

void Mediation::FinishInit() {
  // The list is moved out before the calls, so a callback that starts another initialization
  // queues it for the next FinishInit and does not grow the vector being walked.
  auto waiting = std::move(initializations);
  initializations.clear();
  for (auto& done : waiting) done();
}

int Mediation::LoadCount(FullScreenFormat format) const {
  return static_cast<int>(std::count_if(loads.begin(), loads.end(),
                                        [format](const auto& l) { return l.first == format; }));
}

std::shared_ptr<BannerView> SecondAds::CreateBannerView(const std::string& adUnitId, AdSize size,
                                                        AdPosition position) {
  auto banner = std::make_shared<Banner>();
  banner->adUnitId = adUnitId;
  banner->size = size;
  banner->position = position;
  banners.push_back(banner);
  return banner;
}

void SecondAds::FinishInit(std::optional<std::vector<AdapterStatus>> adapters) {
  auto waiting = std::move(initializations);
  initializations.clear();
  for (auto& done : waiting) done(adapters);
}

void SecondAds::SetAppState(AppState state) {
  // Walks a copy, so a handler may add or remove handlers; one removed during the round is still
  // called in it.
  auto handlers = appStateHandlers;
  for (auto& [id, handler] : handlers) handler(state);
}

std::shared_ptr<AppOpen> SecondAds::AnswerAppOpen() {
  if (appOpenLoads.empty()) return nullptr;
  auto done = std::move(appOpenLoads.front().done);
  appOpenLoads.erase(appOpenLoads.begin());
  auto ad = std::make_shared<AppOpen>();
  done(ad, std::nullopt);
  return ad;
}

int Fallback::LoadCount(const std::string& placementId) const {
  return static_cast<int>(std::count_if(loads.begin(), loads.end(),
                                        [&](const auto& l) { return l.first == placementId; }));
}

void Fallback::FinishInit() {
  // Set before the listeners run, so a listener that asks IsInitialized already gets true.
  initialized = true;
  auto waiting = std::move(initializations);
  initializations.clear();
  for (auto& init : waiting) init.listener->OnInitializationComplete();
}

AdServices AdServices::Into(ServiceSet& set) {
  AdServices fakes{new Mediation, new HeaderBidding, new SecondAds, new NativeAds, new Fallback};
  set.mediation.reset(fakes.mediation);
  set.headerBidding.reset(fakes.headerBidding);
  set.secondAds.reset(fakes.secondAds);
  set.nativeAds.reset(fakes.nativeAds);
  set.fallbackAds.reset(fakes.fallback);
  return fakes;
}

}  // namespace outside::fake
