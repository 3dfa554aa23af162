/*
 * Turns each request into a job for the main thread, which looks the overlay up only when it runs.
 * Without an overlay, banner requests do nothing, while a full-screen ad reports itself closed, so
 * that whoever waits for it can go on.
 */
#include "services/GameAdScreen.h"

#include "services/TestAdOverlay.h"

void GameAdScreen::ShowFullScreen(const outside::TestAd& ad, outside::TestAdAnswers answers) {
  mainThread_->Post([engine = engine_, ad, answers] {
    if (TestAdOverlay* overlay = TestAdOverlay::Find(*engine))
      overlay->Show(ad, answers);
    else if (answers.closed)
      answers.closed();  // nothing to show it on: it closes unseen
  });
}

void GameAdScreen::SetBanner(int id, const std::string& label, bool visible) {
  mainThread_->Post([engine = engine_, id, label, visible] {
    if (TestAdOverlay* overlay = TestAdOverlay::Find(*engine))
      overlay->SetBanner(id, label, visible);
  });
}

void GameAdScreen::RemoveBanner(int id) {
  mainThread_->Post([engine = engine_, id] {
    if (TestAdOverlay* overlay = TestAdOverlay::Find(*engine)) overlay->RemoveBanner(id);
  });
}
