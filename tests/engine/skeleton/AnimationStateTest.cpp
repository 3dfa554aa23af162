/*
 * Plays the test skeleton's animations through an AnimationState and checks three results: the
 * event lines, the track times and the pose that reaches the skeleton. A recorder is attached
 * before any test sets an animation, so its first line is the start of the first entry, and Take
 * hands over the lines gathered since the last Take. Time moves only through Update, and the
 * skeleton changes only when Apply is called after it. Expected values rest on the lengths of the
 * test clips: loop-a lasts 1 s, blink 0.8 s, nod 0.5 s, and pose has no length.
 */
#include <gtest/gtest.h>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/TestSkeleton.h"
#include "support/TestEngine.h"

namespace {

using engine::AnimationState;
using engine::AnimationStateEvent;
using Lines = std::vector<std::string>;

// Members are built in the order they are declared, so data must stay above state and skeleton,
// which are made from it.
struct AnimationStateFixture : ::testing::Test {
  test::TestEngine engine;
  std::shared_ptr<engine::SkeletonData> data = test::TestSkeletonData();
  AnimationState state{data};
  engine::Skeleton skeleton{data};
  test::StateRecorder recorder;

  AnimationStateFixture() { recorder.Attach(state); }
  // The slack of 1e-4 absorbs rounding in the summed t, which could otherwise add an extra update:
  // Step(2.5f) makes 25 updates of 0.1. A length that is not a multiple of step is rounded up to
  // whole steps.
  void Step(float seconds, float step = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) state.Update(step);
  }
};

TEST_F(AnimationStateFixture, LoopingTrackCompletesEachLoopAndFiresEventsOncePerLoop) {
  auto entry = state.SetAnimation(0, "loop-a", true);
  ASSERT_TRUE(entry);
  EXPECT_EQ(recorder.Take(), Lines{"start:loop-a"});
  Step(2.5f);
  // Two full loops and half of a third: the third has passed its event at 0.05 but not the one at
  // 0.95.
  EXPECT_EQ(recorder.Take(), (Lines{"event:loop-a:step@3", "event:loop-a:step@7", "complete:loop-a",
                                    "event:loop-a:step@3", "event:loop-a:step@7", "complete:loop-a",
                                    "event:loop-a:step@3"}));
  EXPECT_NEAR(entry->TrackTime(), 2.5f, 1e-4);
  // Track time keeps counting across loops while animation time wraps: 2.5 less two loops of 1 s
  // leaves 0.5.
  EXPECT_NEAR(entry->AnimationTime(), 0.5f, 1e-4);
  EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "loop-a");
}

TEST_F(AnimationStateFixture, OneStepAcrossTheLoopBoundaryKeepsEventOrder) {
  state.SetAnimation(0, "loop-a", true);
  state.Update(0.9f);
  recorder.Take();
  state.Update(0.2f);  // 0.9 -> 1.1 passes the event at 0.95, the loop end, the event at 0.05
  EXPECT_EQ(recorder.Take(),
            (Lines{"event:loop-a:step@7", "complete:loop-a", "event:loop-a:step@3"}));
  for (int i = 0; i < 10; ++i) state.Update(0);
  EXPECT_TRUE(recorder.Take().empty()) << "no time passed, nothing may fire";
}

TEST_F(AnimationStateFixture, NonLoopingEntryCompletesOnceAndHoldsItsLastPose) {
  auto entry = state.SetAnimation(0, "nod", false);
  // Runs 1.5 s past the end of nod, so a second complete or a wrapped pose would show up here.
  Step(2);
  EXPECT_EQ(recorder.Take(), (Lines{"start:nod", "event:nod:end@0", "complete:nod"}));
  EXPECT_TRUE(entry->IsComplete());
  // A finished entry stays current until something replaces or clears it, which is why Apply still
  // poses the head.
  EXPECT_EQ(state.GetCurrent(0), entry);
  EXPECT_FLOAT_EQ(entry->AnimationTime(), 0.5f);
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindBone("head")->rotation, 20);
}

TEST_F(AnimationStateFixture, ZeroLengthAnimationCompletesOnce) {
  // Looping on purpose: with no length there is no loop to count, and ten updates must still give
  // a single complete.
  state.SetAnimation(0, "pose", true);
  Step(1);
  EXPECT_EQ(recorder.Take(), (Lines{"start:pose", "complete:pose"}));
}

TEST_F(AnimationStateFixture, AddAnimationQueuesAfterTheEndAndHandsOverTheRestOfTheStep) {
  state.SetAnimation(0, "nod", false);
  auto next = state.AddAnimation(0, "blink", false, 0);
  state.Update(0.4f);
  EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "nod");
  // The updates add up to 0.75 s and nod ends at 0.5, so blink starts with the remaining 0.25 s
  // instead of at zero.
  state.Update(0.35f);
  EXPECT_EQ(state.GetCurrent(0), next);
  EXPECT_NEAR(next->TrackTime(), 0.25f, 1e-5);
  EXPECT_EQ(recorder.Take(),
            (Lines{"start:nod", "event:nod:end@0", "complete:nod", "end:nod", "start:blink"}));
}

TEST_F(AnimationStateFixture, AddAnimationDelays) {
  struct Case {
    bool firstLoops;
    float played;  // before queueing
    float delay;
    float switchAt;  // first entry's track time when the next one takes over
  };
  // A positive delay counts from the start of the entry before, zero or less from its end: nod
  // ends at 0.5, so -0.2 switches at 0.3. A looping entry ends at its next loop boundary, so after
  // 1.4 s played the switch comes at 2.0. In the last case 0.1 has already passed when blink is
  // queued at 0.2.
  for (Case c : {Case{false, 0, 0.3f, 0.3f}, Case{false, 0, -0.2f, 0.3f}, Case{true, 1.4f, 0, 2.0f},
                 Case{true, 0.2f, 0.1f, 0.1f}}) {
    SCOPED_TRACE(testing::Message() << "loops " << c.firstLoops << " delay " << c.delay);
    AnimationState s(data);
    auto first = s.SetAnimation(0, c.firstLoops ? "loop-a" : "nod", c.firstLoops);
    s.Update(c.played);
    auto next = s.AddAnimation(0, "blink", false, c.delay);
    // Time left from the moment of queueing, or zero if the switch is already due: 0.1 - 0.2
    // becomes 0. Otherwise the switch is bracketed, 0.01 s before it and then 0.01 s after it.
    float switchTime = std::max(c.switchAt - c.played, 0.0f);
    if (switchTime > 0.02f) {
      s.Update(switchTime - 0.01f);
      EXPECT_EQ(s.GetCurrent(0), first);
    }
    s.Update(0.02f);
    EXPECT_EQ(s.GetCurrent(0), next);
  }
}

TEST_F(AnimationStateFixture, QueuedOnAnEmptyTrackWaitsItsDelayBeforePosing) {
  auto entry = state.AddAnimation(0, "pose", false, 0.5f);
  state.Update(0.3f);
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindBone("head")->x, 0) << "still waiting";
  // 0.6 s in all, less the delay of 0.5, leaves the entry 0.1 s into its own time.
  state.Update(0.3f);
  state.Apply(skeleton);
  EXPECT_FLOAT_EQ(skeleton.FindBone("head")->x, 1);
  EXPECT_NEAR(entry->TrackTime(), 0.1f, 1e-5);
}

TEST_F(AnimationStateFixture, SetAnimationDropsTheQueueAndEndsTheCurrentEntry) {
  state.SetAnimation(0, "loop-a", true);
  state.AddAnimation(0, "nod", false, 0);
  state.SetAnimation(0, "blink", true);
  Step(3);
  EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "blink");
  Lines lines = recorder.Take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "start:nod"), 0);
  // Only the first three lines are compared, because blink loops for 3 s and adds complete lines
  // after them.
  EXPECT_EQ(Lines(lines.begin(), lines.begin() + 3),
            (Lines{"start:loop-a", "end:loop-a", "start:blink"}));
}

TEST_F(AnimationStateFixture, ClearingATrackPutsKeyedSlotsBackToTheSetupPose) {
  state.SetAnimation(0, "blink", true);
  state.Update(0.5f);
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.FindSlot("eye")->attachment->name, "closed");
  EXPECT_NE(skeleton.FindSlot("eye")->color, (engine::Color{1, 0, 0, 1}));
  state.ClearTrack(0);
  // ClearTrack is given no skeleton, so the slots return to the setup pose only with this Apply.
  state.Apply(skeleton);
  EXPECT_EQ(skeleton.FindSlot("eye")->attachment->name, "open");
  EXPECT_EQ(skeleton.FindSlot("eye")->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(state.GetCurrent(0), nullptr);
  EXPECT_EQ(recorder.Take(), (Lines{"start:blink", "end:blink"}));
}

TEST_F(AnimationStateFixture, HigherTracksPoseOnTopOfLowerOnes) {
  state.SetAnimation(0, "loop-a", true);
  state.SetAnimation(1, "nod", false);
  state.Update(0.3f);
  state.Apply(skeleton);
  // The higher track replaces the value instead of adding to it: loop-a alone gives 3 here, and a
  // sum would be 23.
  EXPECT_FLOAT_EQ(skeleton.FindBone("head")->rotation, 20);
  state.ClearTrack(1);
  state.Apply(skeleton);
  EXPECT_NEAR(skeleton.FindBone("head")->rotation, 3, 1e-4);
}

TEST_F(AnimationStateFixture, TimeScalesOfStateAndEntryMultiply) {
  auto entry = state.SetAnimation(0, "loop-a", true);
  state.SetTimeScale(0.5f);
  entry->SetTimeScale(0.5f);
  state.Update(1);
  // 1 s x 0.5 x 0.5 = 0.25 s.
  EXPECT_FLOAT_EQ(entry->TrackTime(), 0.25f);
}

TEST_F(AnimationStateFixture, SetTrackTimeJumpsWithoutFiringAndRestartsTheLoopsEvents) {
  auto entry = state.SetAnimation(0, "loop-a", true);
  state.Update(0.5f);
  // The event at 0.05 has fired once by now. Going back to zero makes it due again, and Take then
  // drops the earlier lines so that only the second pass is compared.
  entry->SetTrackTime(0);
  recorder.Take();
  state.Update(0.5f);
  EXPECT_EQ(recorder.Take(), Lines{"event:loop-a:step@3"});
}

TEST_F(AnimationStateFixture, ListenersMayChangeTracksWhileEventsAreDelivered) {
  // The recorder was attached first, in the fixture's constructor, and the lines caused by this
  // listener's change must still come after the complete that set it off.
  state.AddListener([&](const AnimationStateEvent& e) {
    if (e.kind == AnimationStateEvent::Kind::Complete && e.entry.AnimationName() == "nod")
      state.SetAnimation(0, "loop-a", true);
  });
  state.SetAnimation(0, "nod", false);
  // Ends 0.1 s past nod. The expected lines hold no loop-a event at 0.05, so that remainder is not
  // played into an entry set by a listener.
  state.Update(0.6f);
  EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "loop-a");
  EXPECT_EQ(recorder.Take(),
            (Lines{"start:nod", "event:nod:end@0", "complete:nod", "end:nod", "start:loop-a"}));
}

TEST_F(AnimationStateFixture, ListenerOfADeletedOwnerFallsSilent) {
  int heard = 0;
  auto owner = std::make_unique<engine::GameObject>("listener");
  state.AddListener([&](const AnimationStateEvent&) { ++heard; }, owner.get());
  state.SetAnimation(0, "loop-a", true);
  // The start event is the one heard; it shows that the listener worked while its owner lived.
  EXPECT_EQ(heard, 1);
  owner.reset();
  // Two loops' worth of events pass here, and none may reach the listener.
  state.Update(2);
  EXPECT_EQ(heard, 1);
}

TEST_F(AnimationStateFixture, UnknownAnimationLeavesTheTrackAsItWas) {
  auto entry = state.SetAnimation(0, "nod", false);
  // Failed requests return null and neither end the current entry nor queue anything. A negative
  // track index is refused in the same way, even with a known animation name.
  EXPECT_EQ(state.SetAnimation(0, "missing", true), nullptr);
  EXPECT_EQ(state.AddAnimation(0, "missing", true, 0), nullptr);
  EXPECT_EQ(state.SetAnimation(-1, "nod", true), nullptr);
  EXPECT_EQ(state.GetCurrent(0), entry);
  EXPECT_TRUE(
      engine.Logged(engine::LogLevel::Error, "Animation not found in skeleton Test: missing"));
}

}  // namespace
