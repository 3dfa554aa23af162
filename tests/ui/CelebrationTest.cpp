/*
 * Wins level 1 in the main scene and checks that the popup's three confetti emitters start about a
 * second after it opens, not at once.
 */
#include <gtest/gtest.h>

#include "engine/resources/SceneLoader.h"
#include "engine/ui/UiParticles.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "support/TestEngine.h"
#include "ui/GamePlay.h"
#include "ui/UIController.h"
#include "ui/WinPopup.h"

namespace {

TEST(Celebration, TheWinPopupThrowsConfettiFromEachOfItsEmitters) {
  test::TestEngine engine;
  SectionSettings::SetFirstOpen(false);
  ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));
  engine->Frame();
  UIController& ui = *UIController::instance;
  ui.HideMainMenu();
  GameController::instance->LoadLevel(1);
  ui.gamePlay->OnOpen();
  engine->Frame();
  WinPopup& win = *ui.winPopup;
  ASSERT_TRUE(win.fx);
  // Collected before the popup opens, so the same emitters are checked on both sides of the delay.
  auto emitters = win.fx->Owner().GetComponentsInChildren<engine::UiParticles>(true);
  ASSERT_EQ(emitters.size(), 3u);
  win.OnOpen();
  // The checks fall at 0.9 s and 1.1 s, on either side of the one-second mark.
  engine->RunSeconds(0.9);
  for (auto* emitter : emitters) EXPECT_FALSE(emitter->IsAlive());
  engine->RunSeconds(0.2);  // the celebration comes a second after opening
  for (auto* emitter : emitters) EXPECT_TRUE(emitter->IsAlive()) << emitter->Owner().Path();
}

}  // namespace
