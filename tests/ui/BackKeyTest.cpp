/*
 * Plays the game with injected key presses and checks which screen reacts. The fixture holds a key
 * for one frame, releases it, then runs the game long enough for the reaction to finish, so the
 * checks see settled screens. One test peels screens off from the top down; the other shows that a
 * listed cover stops the key.
 */
#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "scenario/PlayFixture.h"
#include "shop/ShopPopup.h"
#include "ui/BackKey.h"
#include "ui/ListLevel.h"
#include "ui/UIController.h"

namespace {

struct BackKeyTest : test::PlayFixture {
  UIController& Ui() { return *UIController::instance; }
  void Press(engine::KeyCode key) {
    Input().InjectKey(key, true);
    engine->Frame();
    Input().InjectKey(key, false);
    engine->RunSeconds(1.5);  // the button's press animation and any screen fade
  }
};

TEST_F(BackKeyTest, EscapeAndBackPressTheTopScreensOwnControl) {
  // Both keys share one scene: the third press leaves the menu showing, which is where the next
  // key starts.
  for (engine::KeyCode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    engine->RunSeconds(0.5);
    Ui().OnClickSelectLevel();
    Ui().OnCLickShopBtn();
    engine->RunSeconds(1);
    ASSERT_TRUE(Ui().shopPopup->Owner().ActiveSelf());
    ASSERT_TRUE(Ui().listLevel->container->ActiveSelf());

    Press(key);  // the shop is on top
    EXPECT_FALSE(Ui().shopPopup->Owner().ActiveSelf()) << key;
    EXPECT_TRUE(Ui().listLevel->container->ActiveSelf()) << key;

    Press(key);  // then the level select goes back to the menu
    EXPECT_FALSE(Ui().listLevel->container->ActiveSelf()) << key;
    EXPECT_TRUE(Ui().menuObj->ActiveSelf()) << key;

    Press(key);  // nothing left to close
    EXPECT_TRUE(Ui().menuObj->ActiveSelf()) << key;
  }
}

TEST_F(BackKeyTest, NothingHappensWhileAFullScreenCoverShows) {
  engine->RunSeconds(0.5);
  Ui().OnCLickShopBtn();
  engine->RunSeconds(1);
  ASSERT_TRUE(Ui().shopPopup->Owner().ActiveSelf());
  engine::GameObject* cover = engine->CreateGameObject("Ad");
  // Hiding the cover is enough to free the key; it stays in the blockers list.
  Ui().Owner().GetComponent<BackKey>()->blockers.push_back(cover);
  Press(SDLK_ESCAPE);
  EXPECT_TRUE(Ui().shopPopup->Owner().ActiveSelf());
  cover->SetActive(false);
  Press(SDLK_ESCAPE);
  EXPECT_FALSE(Ui().shopPopup->Owner().ActiveSelf());
}

}  // namespace
