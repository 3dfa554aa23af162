#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;
using Kind = InputEvent::Kind;

struct InputTest : ::testing::Test {
  test::TestEngine engine;
  Input& input = engine->Service<Input>();

  InputTest() { engine->SetScreenSize(540, 960); }

  struct Flags {
    bool down, held, up;
    bool operator==(const Flags&) const = default;
  };
  Flags Button(int button = 0) const {
    return {input.GetMouseButtonDown(button), input.GetMouseButton(button),
            input.GetMouseButtonUp(button)};
  }
};

TEST_F(InputTest, PressDragReleaseAcrossFrames) {
  input.InjectPointer(Kind::PointerDown, {100, 200});
  EXPECT_EQ(Button(), (Flags{false, false, false}));  // nothing before the next frame
  engine->Frame();
  EXPECT_EQ(Button(), (Flags{true, true, false}));
  EXPECT_EQ(input.MousePosition(), (Vector3{100, 200, 0}));

  input.InjectPointer(Kind::PointerMove, {150, 260});
  engine->Frame();
  EXPECT_EQ(Button(), (Flags{false, true, false}));
  EXPECT_EQ(input.MousePosition(), (Vector3{150, 260, 0}));

  input.InjectPointer(Kind::PointerUp, {160, 270});
  engine->Frame();
  EXPECT_EQ(Button(), (Flags{false, false, true}));
  engine->Frame();
  EXPECT_EQ(Button(), (Flags{false, false, false}));
  EXPECT_EQ(input.MousePosition(),
            (Vector3{160, 270, 0}));  // the pointer stays where it was let go
}

// A frame that saw the press and the release at once would leave a stroke
// that never ends; the release and what follows it wait a frame.
TEST_F(InputTest, ATapWithinOneFrameIsSeenAsDownThenUp) {
  input.InjectPointer(Kind::PointerUp, {10, 10}, 1);  // a release without a press is ignored
  input.InjectPointer(Kind::PointerDown, {10, 10});
  input.InjectPointer(Kind::PointerUp, {10, 10});
  input.InjectPointer(Kind::PointerDown, {300, 400});  // the next press
  engine->Frame();
  EXPECT_EQ(Button(), (Flags{true, true, false}));
  engine->Frame();
  EXPECT_EQ(Button(), (Flags{false, false, true}));
  EXPECT_EQ(input.MousePosition(), (Vector3{10, 10, 0}));
  engine->Frame();
  EXPECT_EQ(Button(), (Flags{true, true, false}));
  EXPECT_EQ(input.MousePosition(), (Vector3{300, 400, 0}));
  EXPECT_EQ(Button(1), (Flags{false, false, false}));
  EXPECT_FALSE(input.GetMouseButton(7));  // no such button
}

TEST_F(InputTest, WorldPointsGoThroughTheMainCamera) {
  GameObject* object = engine->CreateGameObject("Main Camera");
  object->GetTransform().SetPosition({0, 0, -10});
  object->AddComponent<Camera>()->orthographicSize = 8;  // 60 pixels per unit
  input.InjectWorldPointer(Kind::PointerDown, {1, -2});
  engine->Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_NEAR(input.MousePosition().x, 330, 1e-3);
  EXPECT_NEAR(input.MousePosition().y, 360, 1e-3);
}

TEST_F(InputTest, KeysReportDownHeldAndUp) {
  input.InjectKey(SDLK_ESCAPE, true);
  engine->Frame();
  EXPECT_TRUE(input.GetKeyDown(SDLK_ESCAPE));
  EXPECT_TRUE(input.GetKey(SDLK_ESCAPE));
  input.InjectKey(SDLK_ESCAPE, true);  // held keys repeat: not a new press
  engine->Frame();
  EXPECT_FALSE(input.GetKeyDown(SDLK_ESCAPE));
  EXPECT_TRUE(input.GetKey(SDLK_ESCAPE));
  input.InjectKey(SDLK_ESCAPE, false);
  engine->Frame();
  EXPECT_TRUE(input.GetKeyUp(SDLK_ESCAPE));
  EXPECT_FALSE(input.GetKey(SDLK_ESCAPE));
  EXPECT_FALSE(input.GetKeyDown(SDLK_SPACE));
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

TEST_F(InputTest, OnlyTheFirstFingerDrivesThePointer) {
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
  input.HandleSdlEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  input.HandleSdlEvent(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  engine->Frame();
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_EQ(input.MousePosition(), (Vector3{270, 720, 0}));  // y counts up from the bottom
  EXPECT_EQ(input.TouchCount(), 1);
  input.SetMultiTouchEnabled(true);
  EXPECT_EQ(input.TouchCount(), 2);

  input.HandleSdlEvent(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));  // the second finger lifts: no release
  engine->Frame();
  EXPECT_TRUE(input.GetMouseButton(0));
  input.HandleSdlEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  engine->Frame();
  EXPECT_TRUE(input.GetMouseButtonUp(0));
  EXPECT_EQ(input.MousePosition(), (Vector3{270, 480, 0}));

  // The mouse events SDL makes up from touches are not counted twice.
  SDL_Event synthetic{};
  synthetic.type = SDL_MOUSEBUTTONDOWN;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.button = SDL_BUTTON_LEFT;
  EXPECT_TRUE(input.HandleSdlEvent(synthetic));
  engine->Frame();
  EXPECT_FALSE(input.GetMouseButtonDown(0));
}

}  // namespace
