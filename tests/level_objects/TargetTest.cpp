/*
 * Plays through reaching a goal, following the guide arrow and collecting items on a small test
 * stage. Touches are made by calling a component's method directly or by letting a body fall onto
 * a trigger, and engine frames are then stepped until the effect is due. The level object is the
 * shared state: its win, lose and block flags and its list of way-marks decide what the components
 * do. Each fixture wires its components first and then runs one frame, so the tests start from
 * initialised objects.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level_objects/ArrowManager.h"
#include "level_objects/CollectableItem.h"
#include "level_objects/CollectableItems.h"
#include "level_objects/LevelStage.h"
#include "level_objects/ShowHide.h"
#include "level_objects/Target.h"
#include "level_objects/TargetOfArrow.h"

namespace {

// The stage must stay the first member, because pose and idle are created through it by their own
// initialisers. The win pose starts hidden and the idle one visible, so a switch shows in both.
struct GoalTest : ::testing::Test {
  test::LevelStage stage;
  engine::GameObject* pose = stage.Object("WinPose", false);
  engine::GameObject* idle = stage.Object("Idle");
  Target* target = nullptr;

  void SetUp() override {
    engine::GameObject* goal = stage.Object("Goal");
    auto* showHide = goal->AddComponent<ShowHide>();
    showHide->objShows = {pose};
    showHide->objHides = {idle};
    target = goal->AddComponent<Target>();
    target->showHidePose = showHide;
    stage.engine->Frame();
  }
};

// With a delay of 1 the win is absent after 59 frames and present after the 60th, which puts a
// frame at 1/60 s. With a delay of 0 it comes on the first frame after the touch.
TEST_F(GoalTest, WinsAfterTheDelayOnRealTimeEvenWhileFrozen) {
  struct Case {
    float delay;
    bool frozen;
    int framesBeforeWin;  // frames that must pass without a win
  };
  for (Case c : {Case{0, false, 0}, Case{1, false, 59}, Case{1, true, 59}}) {
    SCOPED_TRACE(c.delay);
    // This stage hides the fixture's own, so every case starts from a level with no outcome yet.
    test::LevelStage stage;
    engine::GameObject* goal = stage.Object("Goal");
    auto* target = goal->AddComponent<Target>();
    target->delayAction = c.delay;
    stage.engine->Frame();
    if (c.frozen) stage.level->FreezeTime();

    target->Collision();
    // The touch resumes game time at once; the level itself is blocked when the delay ends.
    EXPECT_EQ(stage.engine->GetTime().TimeScale(), 1);
    EXPECT_FALSE(stage.level->blockLevel);
    // Collision() has just set the scale back to 1. Setting it to 0 again means a delay counted in
    // game time would never end, and the final check of the scale shows that the win resumes time
    // as well.
    if (c.frozen) stage.engine->GetTime().SetTimeScale(0);
    stage.engine->RunFrames(c.framesBeforeWin);
    // For a delay of 0 no frame has run yet, so this checks that the win does not happen inside
    // Collision() itself.
    EXPECT_FALSE(stage.level->isWin);
    stage.engine->Frame();
    EXPECT_TRUE(stage.level->isWin);
    EXPECT_TRUE(stage.level->blockLevel);
    EXPECT_FALSE(stage.level->isSlowing);
    EXPECT_EQ(stage.engine->GetTime().TimeScale(), 1);
  }
}

TEST_F(GoalTest, ShowsTheWinPoseAndASecondTouchDoesNothing) {
  target->delayAction = 0.5f;
  target->Collision();
  stage.engine->RunSeconds(0.3);
  // The zero scale is a probe: an accepted touch would set it back to 1, as the first one does, so
  // finding it still at 0 shows that the second touch was ignored.
  stage.engine->GetTime().SetTimeScale(0);
  target->Collision();
  EXPECT_EQ(stage.engine->GetTime().TimeScale(), 0);
  // This brings the time since the first touch to 0.6 s, past its 0.5 s delay. Had the second
  // touch restarted the delay, the win would not come before 0.8 s.
  stage.engine->RunSeconds(0.3);
  EXPECT_TRUE(stage.level->isWin);
  EXPECT_TRUE(pose->ActiveSelf());
  EXPECT_FALSE(idle->ActiveSelf());

  // A delayed win of the second touch would show the pose again.
  pose->SetActive(false);
  // The clock now reaches 1.1 s after the first touch, beyond the 0.8 s at which a win from the
  // second one would fall due.
  stage.engine->RunSeconds(0.5);
  EXPECT_FALSE(pose->ActiveSelf());
}

TEST_F(GoalTest, ADestroyedLevelCancelsThePendingWin) {
  target->delayAction = 0.5f;
  target->Collision();
  stage.engine->Destroy(&stage.level->Owner());
  // Sixty frames make one second, twice the delay, so a win that was still pending would have
  // fired by now.
  stage.engine->RunFrames(60);
  EXPECT_FALSE(stage.game->currentLevel);
  EXPECT_EQ(stage.game->currentState, GameController::State::Play);
}

TEST_F(GoalTest, ALevelAlreadyLostIsNotWon) {
  stage.level->isLose = true;
  target->Collision();
  stage.engine->Frame();
  EXPECT_FALSE(stage.level->isWin);
  EXPECT_TRUE(pose->ActiveSelf());  // the pose still shows; the controller ignores the win
}

struct ArrowTest : ::testing::Test {
  test::LevelStage stage;
  std::vector<TargetOfArrow*> marks;
  ArrowManager* arrow = nullptr;
  engine::Transform* center = nullptr;
  engine::Transform* offset = nullptr;

  void SetUp() override {
    // The marks stand at x = 0, 4 and 8 and height 1, with offsets 1, 2 and 3. The arrow hovers
    // its mark's offset above it, so it is expected at (0, 2) and then at (4, 3).
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* mark = stage.Object("Mark" + std::to_string(i));
      mark->GetTransform().SetPosition({i * 4.0f, 1, 0});
      marks.push_back(mark->AddComponent<TargetOfArrow>());
      marks.back()->offset = i + 1.0f;
      // The order in this list is the order in which the arrow visits the marks.
      stage.level->targets.push_back(marks.back());
    }
    engine::GameObject* root = stage.Object("Arrow");
    // The manager sits on the root and hides the arrow by switching off the Center child, which is
    // why Shown() reads Center and not the root.
    engine::GameObject* centerObject = stage.engine->CreateGameObject("Center", root);
    center = &centerObject->GetTransform();
    offset = &stage.engine->CreateGameObject("Offset", centerObject)->GetTransform();
    arrow = root->AddComponent<ArrowManager>();
    arrow->arrowCenter = center;
    arrow->arrowOffset = offset;
    stage.engine->Frame();
  }
  bool Shown() const { return center->Owner().ActiveSelf(); }
  engine::Vector3 ArrowPosition() const { return offset->Position(); }
};

TEST_F(ArrowTest, PointsAtEachWayMarkInTurnAndHidesAfterTheLast) {
  EXPECT_EQ(arrow->currentTarget, 0);
  EXPECT_EQ(ArrowPosition(), (engine::Vector3{0, 2, 0}));

  marks[0]->PassThisTarget();
  stage.engine->Frame();
  EXPECT_EQ(arrow->currentTarget, 1);
  EXPECT_EQ(arrow->currentOffset, 2);
  EXPECT_EQ(ArrowPosition(), (engine::Vector3{4, 3, 0}));

  // The arrow follows a moving way-mark.
  marks[1]->GetTransform().SetPosition({5, -1, 0});
  stage.engine->Frame();
  EXPECT_EQ(ArrowPosition(), (engine::Vector3{5, 1, 0}));

  marks[1]->PassThisTarget();
  stage.engine->Frame();
  marks[2]->PassThisTarget();
  stage.engine->Frame();
  EXPECT_FALSE(Shown());
  // The index stays on the last mark instead of moving on to 3, which would be past the end of the
  // list.
  EXPECT_EQ(arrow->currentTarget, 2);
}

// The arrow moves on by at most one mark a frame. Mark 1 is already passed when its turn comes, so
// the index goes from 0 to 1 on the first frame and to 2 on the second.
TEST_F(ArrowTest, AWayMarkPassedAheadOfItsTurnIsSkippedAFrameLater) {
  marks[1]->PassThisTarget();
  marks[0]->PassThisTarget();
  stage.engine->Frame();
  EXPECT_EQ(arrow->currentTarget, 1);
  stage.engine->Frame();
  EXPECT_EQ(arrow->currentTarget, 2);
  EXPECT_TRUE(Shown());
}

TEST_F(ArrowTest, HidesOnceTheLevelIsWon) {
  stage.level->isWin = true;
  stage.engine->Frame();
  EXPECT_FALSE(Shown());
}

TEST(ArrowWithoutWayMarks, HidesInsteadOfReadingAMissingMark) {
  test::LevelStage stage;
  engine::GameObject* root = stage.Object("Arrow");
  engine::GameObject* center = stage.engine->CreateGameObject("Center", root);
  // The level's list of marks is empty here and arrowOffset is left unset, so the arrow has to
  // hide without using either.
  root->AddComponent<ArrowManager>()->arrowCenter = &center->GetTransform();
  stage.engine->RunFrames(2);
  EXPECT_FALSE(center->ActiveSelf());
}

TEST(WayMarkTrigger, IsPassedByAnythingEnteringIt) {
  test::LevelStage stage;
  engine::GameObject* mark = stage.Object("Mark");
  mark->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto* wayMark = mark->AddComponent<TargetOfArrow>();
  engine::GameObject* rock = stage.Object("Rock");
  rock->GetTransform().SetPosition({0, 0.9f, 0});
  rock->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  // The body makes the rock fall onto the mark. It is given no tag, unlike the part that collects
  // a coin in CollectTest.
  rock->AddComponent<engine::Rigidbody2D>();
  stage.engine->GetTime().SetFixedDeltaTime(1.0f / 60);
  stage.engine->RunSeconds(1);
  EXPECT_TRUE(wayMark->pass);
}

struct CollectTest : ::testing::Test {
  test::LevelStage stage;
  engine::GameObject* door = stage.Object("Door");
  engine::GameObject* gem = stage.Object("GemGlow", false);
  CollectableItem* items[2] = {};
  CollectableItems* set = nullptr;

  void SetUp() override {
    engine::GameObject* setObject = stage.Object("Set");
    auto* openDoor = setObject->AddComponent<ShowHide>();
    // The door disappears when the whole set is complete, so its visibility tells whether the
    // set's switch has run.
    openDoor->objHides = {door};
    set = setObject->AddComponent<CollectableItems>();
    set->showHide = openDoor;
    for (auto*& item : items) {
      item = stage.Object("Coin")->AddComponent<CollectableItem>();
      set->collectableItems.push_back(item);
    }
    // Only the first coin gets a switch of its own. The second is collected with showHide unset,
    // which covers that path too.
    auto* glow = items[0]->Owner().AddComponent<ShowHide>();
    glow->objShows = {gem};
    items[0]->showHide = glow;
    stage.engine->Frame();
  }
};

TEST_F(CollectTest, TheSetSwitchRunsOnceEveryMemberIsCollectedAndAgainLater) {
  int raised = 0;
  items[0]->onCollected.AddListener([&] { ++raised; });
  items[0]->Collect();
  EXPECT_TRUE(items[0]->isCollected);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(gem->ActiveSelf());
  EXPECT_TRUE(door->ActiveSelf());

  items[1]->Collect();
  EXPECT_FALSE(door->ActiveSelf());

  // A collected member touched again runs every step again, the set's switch included.
  door->SetActive(true);
  items[0]->Collect();
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(door->ActiveSelf());
}

TEST_F(CollectTest, CollectionsAfterTheOutcomeAreIgnored) {
  stage.level->isLose = true;
  items[0]->Collect();
  items[1]->Collect();
  EXPECT_FALSE(items[0]->isCollected);
  EXPECT_TRUE(door->ActiveSelf());
}

TEST_F(CollectTest, OnlyPlayerTaggedCollidersCollect) {
  stage.engine->GetTime().SetFixedDeltaTime(1.0f / 60);
  items[0]->Owner().AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  // The coins are moved 10 apart so that each falling part can reach only the coin below it.
  items[1]->Owner().GetTransform().SetPosition({10, 0, 0});
  items[1]->Owner().AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  auto drop = [&](const char* tag, float x) {
    engine::GameObject* part = stage.Object("Part");
    part->SetTag(tag);
    part->GetTransform().SetPosition({x, 0.9f, 0});
    part->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    part->AddComponent<engine::Rigidbody2D>();
  };
  drop("Untagged", 0);
  drop("Player", 10);
  stage.engine->RunSeconds(1);
  EXPECT_FALSE(items[0]->isCollected);
  EXPECT_TRUE(items[1]->isCollected);
}

}  // namespace
