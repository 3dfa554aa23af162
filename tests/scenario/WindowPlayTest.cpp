/*
 * Drives the game through a real window loop by pushing SDL mouse, key and window events and then
 * turning the loop, which is when they take effect. World points are turned into window points
 * through the camera, so a test can say where in the level the pointer goes. SetUp loads the scene
 * and waits until the level stands frozen; only then do the tests draw, take the focus away, press
 * a key or close the window.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>


#include "engine/core/Engine.h"
#include "engine/platform/WindowLoop.h"
#include "engine/render/Camera.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "lines/Line.h"
#include "lines/LineNode.h"
#include "support/WindowedEngine.h"

namespace {

using engine::Vector2;

// The game in a real window loop, on SDL's offscreen video driver, played
// through events pushed into SDL's own queue as the window system would.
class WindowPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main"));  // a first run: level 1 in play
    // Twenty turns of 1/60 s make a third of a second. The checks that follow make sure a level is
    // there and frozen before anything is drawn.
    Turns(20);  // past the level's freeze
    ASSERT_NE(Level(), nullptr);
    ASSERT_EQ(engine->GetTime().TimeScale(), 0);
  }

  void Turns(int count) {
    for (int i = 0; i < count; ++i) loop->Turn(1.0 / 60);
  }
  ::Level* Level() const {
    GameController* game = GameController::instance.get();
    return game ? game->currentLevel.get() : nullptr;
  }
  // A world point in window points, where the mouse would be over it.
  SDL_Point WindowPoint(Vector2 world) const {
    engine::Vector3 screen = engine::Camera::Main(*engine)->WorldToScreenPoint(world);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // SDL counts mouse positions in window points from the top, the camera in pixels from the
    // bottom. On a 960-pixel screen with a scale of 1, a screen y of 300 becomes 660; fractions
    // are cut off.
    float scale = static_cast<float>(w) / static_cast<float>(engine->ScreenWidth());
    return {static_cast<int>(screen.x * scale),
            static_cast<int>((static_cast<float>(engine->ScreenHeight()) - screen.y) * scale)};
  }
  void Mouse(Uint32 type, Vector2 world) {
    SDL_Point p = WindowPoint(world);
    SDL_Event event{};
    event.type = type;
    // SDL_Event is a union, so only the member that belongs to the type may be filled. A motion
    // carries the held button in its state mask.
    if (type == SDL_MOUSEMOTION) {
      event.motion.windowID = SDL_GetWindowID(window);
      event.motion.x = p.x;
      event.motion.y = p.y;
      event.motion.state = SDL_BUTTON_LMASK;
    } else {
      event.button.windowID = SDL_GetWindowID(window);
      event.button.button = SDL_BUTTON_LEFT;
      event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      event.button.clicks = 1;
      event.button.x = p.x;
      event.button.y = p.y;
    }
    SDL_PushEvent(&event);
  }
  void Key(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = SDL_GetWindowID(window);
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
  void Focus(Uint8 change) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(window);
    event.window.event = change;
    SDL_PushEvent(&event);
  }
  // Press, drag a frame per step, and leave the button held.
  void PressAndDrag(Vector2 from, Vector2 to) {
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    Turns(1);
    for (int i = 1; i <= 5; ++i) {
      Mouse(SDL_MOUSEMOTION, Vector2::Lerp(from, to, i / 5.0f));
      Turns(1);
    }
  }
  float Pixel() const {
    return 2 * engine::Camera::Main(*engine)->OrthographicSize() /
           static_cast<float>(engine->ScreenHeight());
  }
  static Vector2 At(const LineNode& node) { return node.GetTransform().Position().XY(); }

  // The pointers below are taken from this member as they are initialised, so it has to stay
  // declared before them.
  test::WindowedEngine game{"offscreen"};
  engine::Engine* engine = game.engine.get();
  engine::WindowLoop* loop = game.loop.get();
  SDL_Window* window = game.window;
};

TEST_F(WindowPlay, ATapThenAStrokeBuildsTheLineWhereThePointerWent) {
  Mouse(SDL_MOUSEBUTTONDOWN, {2, -3});  // a click: both in one turn
  Mouse(SDL_MOUSEBUTTONUP, {2, -3});
  Turns(3);
  EXPECT_FALSE(Level()->isTouchPressed);
  EXPECT_TRUE(Level()->lines.empty());

  PressAndDrag({-2, -1}, {1.5f, -1});
  Mouse(SDL_MOUSEBUTTONUP, {1.5f, -1});
  Turns(2);
  ASSERT_EQ(Level()->lines.size(), 1u);
  const Line& line = *Level()->lines[0];
  // Window points are whole: the ends may round by up to a point each way.
  EXPECT_LT(Vector2::Distance(At(*line.lineNodes.front()), {1.5f, -1}), 2 * Pixel());
  EXPECT_LT(Vector2::Distance(At(*line.lineNodes.back()), {-2, -1}), 2 * Pixel());
  EXPECT_EQ(engine->GetTime().TimeScale(), 1);
}

TEST_F(WindowPlay, LosingFocusMidStrokeEndsTheStroke) {
  PressAndDrag({-2, 2}, {1, 2});
  ASSERT_TRUE(Level()->isTouchPressed);
  // The button is still held here, so the end of the stroke, and the one line it leaves, come from
  // the loss of focus alone.
  Focus(SDL_WINDOWEVENT_FOCUS_LOST);  // the release goes to another window
  Turns(2);
  EXPECT_FALSE(Level()->isTouchPressed);
  EXPECT_EQ(Level()->lines.size(), 1u);
  Focus(SDL_WINDOWEVENT_FOCUS_GAINED);
  PressAndDrag({-2, -1}, {1.5f, -1});
  EXPECT_TRUE(Level()->isTouchPressed) << "a fresh stroke after the focus comes back";
}

TEST_F(WindowPlay, KeysReachTheGameAndClosingTheWindowQuits) {
  // The reference turns false once its object is destroyed, which shows that the level was
  // replaced and not merely reset.
  engine::Ref<engine::GameObject> first = GameController::instance->currentLevelObject;
  Key(SDL_KEYDOWN, SDLK_r);
  Turns(1);
  Key(SDL_KEYUP, SDLK_r);
  Turns(2);
  EXPECT_FALSE(first) << "R reloads the level";
  ASSERT_NE(Level(), nullptr);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  Turns(1);
  EXPECT_TRUE(engine->QuitRequested());
}

}  // namespace
