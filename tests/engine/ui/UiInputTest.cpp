/*
 * Drives pointer input and UI raycasts through a running test engine and checks what gets clicked
 * or hit. The button tests instantiate a panel template, inject pointer events at screen points
 * and step frames, because injected events take effect only when a frame runs; a counter component
 * bound to the button records the result. The raycast tests build two overlapping images in code
 * and query the hit directly, so most of them need no frame between a change and its check.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/TemplateProbe.h"
#include "engine/resources/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UiFixture.h"
#include "support/TestEngine.h"

namespace {

using engine::Vector2;

// Counts the calls that arrive through the button's binding. The binding finds the method by its
// registered string name, so the names given to Describe and to the registration have to match
// those in the panel template.
struct UiClickProbe : engine::Component {
  int clicks = 0;
  void OnPlayButtonClick() { ++clicks; }
  static void Describe(engine::FieldList<UiClickProbe>& f) {
    f.Method("OnPlayButtonClick", &UiClickProbe::OnPlayButtonClick);
  }
};
engine::ComponentRegistration<UiClickProbe> registration("UiClickProbe");

// The play button of Ui/PlayPanel: 300x120, 200 units below the centre of a 1080x1920 screen.
constexpr Vector2 kOnPlay{540, 760};
// The button is 120 high around y 760, so it covers 700 to 820; 900 is 80 units above its top
// edge.
constexpr Vector2 kBesidePlay{540, 900};

struct ButtonClicks : ::testing::Test, test::TemplateFixture {
  UiClickProbe* probe = nullptr;
  engine::Button* play = nullptr;

  void SetUp() override {
    auto panel = Load("Ui/PlayPanel");
    ASSERT_TRUE(panel) << ::testing::PrintToString(Errors());
    engine::GameObject* menu = engine::Instantiate(*panel);
    probe = menu->GetComponent<UiClickProbe>();
    play = menu->GetTransform().Find("Buttons/Play")->Owner().GetComponent<engine::Button>();
  }
  void Press(Vector2 at) {
    engine->Service<engine::Input>().InjectPointer(engine::InputEvent::Kind::PointerDown, at);
  }
  void Release(Vector2 at) {
    engine->Service<engine::Input>().InjectPointer(engine::InputEvent::Kind::PointerUp, at);
  }
  void Move(Vector2 at) {
    engine->Service<engine::Input>().InjectPointer(engine::InputEvent::Kind::PointerMove, at);
  }
  bool Taken() { return engine->Service<engine::UiSystem>().PressTakenByUi(); }
};

TEST_F(ButtonClicks, APressAndReleaseOnTheLabelCallsTheBoundMethod) {
  Press(kOnPlay);
  engine->Frame();
  EXPECT_TRUE(Taken());
  EXPECT_TRUE(play->IsPressed());
  EXPECT_EQ(probe->clicks, 0);  // a click happens on release
  Release(kOnPlay);
  engine->Frame();
  EXPECT_EQ(probe->clicks, 1);
  EXPECT_TRUE(Taken());  // still the same press on its release frame
  engine->Frame();
  EXPECT_FALSE(Taken());
}

TEST_F(ButtonClicks, PressesThatDoNotEndOnAnInteractableButtonDoNothing) {
  Press(kBesidePlay);
  engine->Frame();
  EXPECT_FALSE(Taken());  // the level may use this press
  Release(kBesidePlay);
  engine->Frame();

  // The wrong endings share one counter: the zero check at the end of the test covers the press
  // beside the button, this slide-off and the disabled button.
  Press(kOnPlay);  // slides off before release
  engine->Frame();
  Move(kBesidePlay);
  Release(kBesidePlay);
  engine->Frame();

  // The flag is set on the parent's group, not on the button, so this also checks that a group's
  // state reaches the buttons below it.
  play->Owner().Parent()->GetComponent<engine::CanvasGroup>()->interactable = false;
  Press(kOnPlay);
  engine->Frame();
  EXPECT_TRUE(Taken());  // a disabled button still sits over the level
  Release(kOnPlay);
  engine->Frame();
  EXPECT_EQ(probe->clicks, 0);
  EXPECT_EQ(play->targetGraphic->Tint(), play->disabledColor);
}

TEST_F(ButtonClicks, CodeListenersRunAfterTheBindings) {
  std::vector<int> order;
  // The listener records the counter as it stands when it runs. A 1 means the bound method has
  // already counted; a listener running first would record 0.
  play->onClick.AddListener([&] { order.push_back(probe->clicks); });
  Press(kOnPlay);
  Release(kOnPlay);  // both in one frame: the release is seen on the next
  engine->Frame();
  engine->Frame();
  EXPECT_THAT(order, ::testing::ElementsAre(1));
}

TEST_F(ButtonClicks, ACloneCallsItsOwnCopyOfTheBoundComponent) {
  // Cloned from the live object, not from the template. The copied binding has to point at the
  // copy's probe, or the click would raise the original's counter.
  engine::GameObject* copy = engine::Instantiate(probe->Owner());
  auto* copyProbe = copy->GetComponent<UiClickProbe>();
  auto* copyPlay =
      copy->GetTransform().Find("Buttons/Play")->Owner().GetComponent<engine::Button>();
  copyPlay->onClick.Invoke();
  EXPECT_EQ(copyProbe->clicks, 1);
  EXPECT_EQ(probe->clicks, 0);
}

TEST(ButtonBinding, AnUnknownMethodIsALoadErrorNamingIt) {
  test::TemplateFixture fixture;
  EXPECT_FALSE(fixture.Load("Ui/UnknownMethod"));
  // The template binds a method name that differs from the registered one by a letter. The load
  // yields nothing, and the error quotes the name as the template spells it.
  EXPECT_THAT(fixture.Errors(),
              ::testing::Contains(::testing::HasSubstr("has no method \"OnPlayButonClick\"")));
}

struct UiRaycasts : ::testing::Test {
  test::TestEngine engine;
  test::UiScene ui{*engine};
  engine::UiImage* back = ui.AddImage("Back", nullptr, {400, 400});
  // Front is a child of Back, shifted 100 right. Across the screen Back covers 340 to 740 and
  // Front 590 to 690, so x 540 meets only Back, 640 meets both and 900 neither.
  engine::UiImage* front = ui.AddImage("Front", &back->Owner(), {100, 100}, {100, 0});
  static constexpr Vector2 kCentre{540, 960}, kOnFront{640, 960}, kBeside{900, 960};

  engine::Graphic* Hit(Vector2 at) { return engine::UiRaycast(*engine, at); }
};

TEST_F(UiRaycasts, TheTopmostTargetUnderThePointWins) {
  EXPECT_EQ(Hit(kCentre), back);
  EXPECT_EQ(Hit(kOnFront), front);
  EXPECT_EQ(Hit(kBeside), nullptr);
  EXPECT_EQ(engine->Service<engine::UiSystem>().RaycastAll(kOnFront),
            (std::vector<engine::Graphic*>{front, back}));
  front->raycastTarget = false;
  EXPECT_EQ(Hit(kOnFront), back);
}

TEST_F(UiRaycasts, GroupsAndActiveFlagsDecideWhatCatchesPresses) {
  auto* group = front->Owner().AddComponent<engine::CanvasGroup>();
  group->alpha = 0;  // invisible, still in the way
  EXPECT_EQ(Hit(kOnFront), front);
  group->blocksRaycasts = false;
  EXPECT_EQ(Hit(kOnFront), back);
  back->Owner().SetActive(false);
  EXPECT_EQ(Hit(kCentre), nullptr);
  back->Owner().SetActive(true);
  ui.canvas->Owner().SetActive(false);
  EXPECT_EQ(Hit(kCentre), nullptr);
}

// A collapsed group of buttons (scaled to zero) sits somewhere else on screen
// in its parent's space; it must not catch presses anywhere.
TEST_F(UiRaycasts, AnObjectScaledToZeroCatchesNothing) {
  // Front is Back's child, so it is collapsed first while Back can still take the hit; collapsing
  // Back then leaves nothing to catch a press, not even at the screen's origin.
  front->Owner().GetTransform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(Hit(kOnFront), back);
  back->Owner().GetTransform().SetLocalScale({0, 0, 1});
  EXPECT_EQ(Hit(kCentre), nullptr);
  EXPECT_EQ(Hit({0, 0}), nullptr);
}

// The canvas remembers its tree between frames; every change must show in the next raycast.
TEST_F(UiRaycasts, WhatIsAddedOrDestroyedAfterARaycastCountsAtOnce) {
  EXPECT_EQ(Hit(kBeside), nullptr);
  // Centred at 540 + 360 = 900, so it covers the point that was empty in the raycast just before.
  engine::UiImage* side = ui.AddImage("Side", nullptr, {100, 100}, {360, 0});
  EXPECT_EQ(Hit(kBeside), side);
  engine->DestroyImmediate(&side->Owner());
  EXPECT_EQ(Hit(kBeside), nullptr);
  // Unlike DestroyImmediate above, this is checked both before and after a frame: the image must
  // stop catching presses at once and stay gone afterwards.
  engine->Destroy(front);
  EXPECT_EQ(Hit(kOnFront), back);
  engine->Frame();
  EXPECT_EQ(Hit(kOnFront), back);
}

TEST_F(UiRaycasts, AMaskHidesWhatItClipsFromPresses) {
  back->Owner().AddComponent<engine::Mask>();
  // Front now covers 690 to 790 while the mask ends at 740. The point at 730 is inside both; 770
  // is inside Front but clipped, and Back does not reach it either.
  front->Rect().SetAnchoredPosition({200, 0});  // half out of the 400 wide mask
  EXPECT_EQ(Hit({740 - 10, 960}), front);
  EXPECT_EQ(Hit({740 + 30, 960}), nullptr);
}

}  // namespace
