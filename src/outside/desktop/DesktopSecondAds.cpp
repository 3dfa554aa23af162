/*
 * Plays an ad service locally: app-open ads and banners are drawn by the shared test screen, and
 * window events become app-state changes. Loads and ad events go through one worker, so callers
 * hear of them from its thread. The service owns that worker, while the ads and banners it hands
 * out hold it weakly and may outlive the service. Each ad or view also needs a weak pointer to
 * itself, set by the service right after creation, before its events can arrive.
 */
#include "outside/desktop/DesktopSecondAds.h"

#include <SDL2/SDL.h>

namespace outside {

namespace {
// Focus and minimising are the desktop's background and foreground.
int WatchWindow(void* self, SDL_Event* event) {
  // SDL ignores what an event watch returns, so the value 1 has no effect here.
  if (event->type != SDL_WINDOWEVENT) return 1;
  switch (event->window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      static_cast<DesktopSecondAds*>(self)->SetAppState(AppState::Background);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      static_cast<DesktopSecondAds*>(self)->SetAppState(AppState::Foreground);
      break;
    default:
      break;
  }
  return 1;
}

// An app-open ad that can be shown once. The screen reports what happens to the card, and those
// reports are passed on to the ad's handlers through the service's worker.
class DesktopAppOpenAd : public AppOpenAd {
 public:
  DesktopAppOpenAd(const AdStandInSettings& settings, std::shared_ptr<TestAdScreen> screen,
                   std::weak_ptr<Worker> worker)
      : settings_(settings), screen_(std::move(screen)), worker_(std::move(worker)) {}

  bool CanShowAd() const override { return !used_; }
  void Show() override {
    // Checking and marking in one step lets only one of two simultaneous calls show the ad.
    if (used_.exchange(true)) return;
    const TestAdFormat& f = settings_.appOpen;
    // Does not run the event but returns a closure that queues it on the worker when called. The
    // closure holds the worker and the ad weakly: if the service has ended nothing is queued, and
    // if the ad is gone by the time the job runs, the event is dropped.
    auto post = [this](std::function<void(DesktopAppOpenAd&)> event) {
      return [worker = worker_, self = shared_from_this_, event] {
        if (auto service = worker.lock())
          service->Post([self, event] {
            if (auto ad = self.lock()) event(*ad);
          });
      };
    };
    screen_->ShowFullScreen({"App open", f.seconds, f.closableAfter, false, false},
                            {post([micros = f.revenueMicros](DesktopAppOpenAd& ad) {
                               // One report from the screen becomes three events, always in this
                               // order: opened, impression, paid. Handlers that were not set are
                               // skipped.
                               if (ad.OnAdFullScreenContentOpened) ad.OnAdFullScreenContentOpened();
                               if (ad.OnAdImpressionRecorded) ad.OnAdImpressionRecorded();
                               if (ad.OnAdPaid) ad.OnAdPaid({micros, "USD"});
                             }),
                             nullptr,
                             post([](DesktopAppOpenAd& ad) {
                               if (ad.OnAdFullScreenContentClosed) ad.OnAdFullScreenContentClosed();
                             }),
                             [post](const std::string& reason) {
                               post([reason](DesktopAppOpenAd& ad) {
                                 if (ad.OnAdFullScreenContentFailed)
                                   ad.OnAdFullScreenContentFailed({-24, reason});
                               })();
                             }});
  }
  // Marks the ad as used, so a later Show does nothing; a card already on the screen is not taken
  // down.
  void Destroy() override { used_ = true; }
  ResponseInfo GetResponseInfo() const override { return {"Test App Open Network"}; }

  // Set by LoadAppOpenAd. While it is empty no event reaches the handlers, and a strong pointer
  // here would keep the ad alive for ever.
  std::weak_ptr<DesktopAppOpenAd> shared_from_this_;

 private:
  AdStandInSettings settings_;
  std::shared_ptr<TestAdScreen> screen_;
  std::weak_ptr<Worker> worker_;  // the service's: an ad must not keep its thread
  std::atomic<bool> used_{false};
};

// A banner whose id names its strip on the screen, so that showing, hiding and removing all act on
// the same one.
class DesktopBannerView : public BannerView {
 public:
  DesktopBannerView(int id, const AdStandInSettings& settings, std::shared_ptr<TestAdScreen> screen,
                    std::weak_ptr<Worker> worker, std::shared_ptr<TestAdFill> fill)
      : id_(id),
        settings_(settings),
        screen_(std::move(screen)),
        worker_(std::move(worker)),
        fill_(std::move(fill)) {}

  void LoadAd(const AdRequest&) override {
    auto worker = worker_.lock();
    if (!worker) return;
    worker->Post(
        [this, self = self_] {
          // Holding the view for the whole job keeps its members valid; if the caller has let go
          // of it during the latency, the load ends silently.
          auto view = self.lock();
          if (!view) return;
          if (!fill_->Fills(settings_.banner.fill)) {
            if (OnBannerAdLoadFailed) OnBannerAdLoadFailed({3, fill_->NoFillReason()});
            return;
          }
          // A filled load puts the strip up by itself, without a call to Show, but not for a view
          // destroyed while the load was waiting.
          if (!destroyed_) screen_->SetBanner(id_, "Test banner #" + std::to_string(id_), true);
          if (OnBannerAdLoaded) OnBannerAdLoaded();
          if (OnAdPaid) OnAdPaid({settings_.banner.revenueMicros, "USD"});
        },
        settings_.latency);
  }
  void Show() override { screen_->SetBanner(id_, "Test banner #" + std::to_string(id_), true); }
  void Hide() override { screen_->SetBanner(id_, "Test banner #" + std::to_string(id_), false); }
  void Destroy() override {
    // Set before the strip is removed, so that a load job starting afterwards does not put it
    // back.
    destroyed_ = true;
    screen_->RemoveBanner(id_);
  }
  ResponseInfo GetResponseInfo() const override { return {"Test Banner Network"}; }

  // Set by CreateBannerView; without it every load would end as if the view were gone.
  std::weak_ptr<DesktopBannerView> self_;

 private:
  int id_;
  AdStandInSettings settings_;
  std::shared_ptr<TestAdScreen> screen_;
  std::weak_ptr<Worker> worker_;  // the service's: a view must not keep its thread
  std::shared_ptr<TestAdFill> fill_;
  std::atomic<bool> destroyed_{false};
};
}  // namespace

DesktopSecondAds::DesktopSecondAds(const AdStandInSettings& settings,
                                   std::shared_ptr<TestAdScreen> screen, Logger log)
    : settings_(settings),
      screen_(std::move(screen)),
      log_(std::move(log)),
      fill_(std::make_shared<TestAdFill>(settings, 2)) {
  // The watch is added only if SDL video is already running, so SDL has to be started before this
  // service for window events to count.
  if (!settings_.headless && SDL_WasInit(SDL_INIT_VIDEO)) {
    SDL_AddEventWatch(WatchWindow, this);
    watching_ = true;
  }
}

DesktopSecondAds::~DesktopSecondAds() {
  // SDL holds a bare pointer to this object, so the watch must go before the object does.
  if (watching_) SDL_DelEventWatch(WatchWindow, this);
}

void DesktopSecondAds::Initialize(
    std::function<void(std::optional<std::vector<AdapterStatus>>)> done) {
  worker_->Post(
      [done] {
        done(std::vector<AdapterStatus>{{"TestAdapter", "Ready"}});
      },
      settings_.latency);
}

int DesktopSecondAds::AddAppStateChanged(std::function<void(AppState)> handler) {
  std::lock_guard lock(mutex_);
  handlers_.emplace(nextHandler_, std::move(handler));
  return nextHandler_++;
}

void DesktopSecondAds::RemoveAppStateChanged(int id) {
  std::lock_guard lock(mutex_);
  handlers_.erase(id);
}

void DesktopSecondAds::SetAppState(AppState state) {
  std::map<int, std::function<void(AppState)>> handlers;
  {
    std::lock_guard lock(mutex_);
    // Repeats stop here: a window that loses focus and is then minimised reports the background
    // once, and a first focus gain reports nothing, as the state starts in the foreground.
    if (state == state_) return;
    state_ = state;
    // The handlers run from a copy without the mutex, so they may add or remove handlers
    // themselves. One removed after the copy was taken can still be called for this change.
    handlers = handlers_;
  }
  worker_->Post([handlers, state] {
    for (const auto& [id, handler] : handlers) handler(state);
  });
}

void DesktopSecondAds::LoadAppOpenAd(
    const std::string&, const AdRequest&,
    std::function<void(std::shared_ptr<AppOpenAd>, std::optional<AdError>)> done) {
  // The job takes its own reference: reading worker_ on the worker's thread
  // races with its release when the service ends, and corrupted the heap.
  worker_->Post(
      [this, done, worker = std::weak_ptr<Worker>(worker_)] {
        if (!fill_->Fills(settings_.appOpen.fill)) {
          done(nullptr, AdError{3, fill_->NoFillReason()});
          return;
        }
        auto ad = std::make_shared<DesktopAppOpenAd>(settings_, screen_, worker);
        // Must come before done receives the ad, since Show builds its callbacks from this
        // pointer.
        ad->shared_from_this_ = ad;
        done(ad, std::nullopt);
      },
      settings_.latency);
}

std::shared_ptr<BannerView> DesktopSecondAds::CreateBannerView(const std::string&, AdSize,
                                                               AdPosition) {
  // The view is returned at once and numbered from 1, so the first strip reads "Test banner #1".
  // It shares the service's fill object, which app-open loads use too.
  auto view =
      std::make_shared<DesktopBannerView>(nextBanner_++, settings_, screen_, worker_, fill_);
  view->self_ = view;
  return view;
}

void DesktopSecondAds::OpenAdInspector(std::function<void(std::optional<AdError>)> closed) {
  log_(Severity::Info, "Ad inspector: test mode, every ad unit serves test ads");
  // No inspector opens; the caller is told that it closed without an error.
  worker_->Post([closed] { closed(std::nullopt); });
}

}  // namespace outside
