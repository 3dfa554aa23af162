/*
 * Plays sequences of tweens, callbacks and gaps on a simulated engine and checks what they leave
 * behind: transform values, the order and frame of callbacks, and whether handles are still
 * active. The fixture supplies an engine, one object to move and a journal. Tests place children
 * on a timeline, advance the engine by seconds or frames, then compare positions with the journal.
 * The expected numbers follow from adding up child durations at 60 frames a second, so changing a
 * duration shifts the frames expected after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tweening.h"
#include "engine/tween/Tweens.h"
#include "support/TestEngine.h"

namespace {

using namespace engine;

struct SequenceFixture : ::testing::Test {
  // Members are initialised in the order they are declared, so the engine must stay above the
  // object and transform made from it.
  test::TestEngine engine;
  GameObject* object = engine->CreateGameObject("mover");
  Transform& transform = object->GetTransform();
  std::vector<std::string> journal;

  // Notes what happened and in which frame (60 a second).
  std::function<void()> Note(std::string what) {
    // Rounding absorbs the small error of summed frame times, so 0.5 s is noted as frame 30 rather
    // than sometimes as 29.
    return [this, what] {
      long frame = std::lround(engine->GetTime().RealTime() * 60);
      journal.push_back(what + "@" + std::to_string(frame));
    };
  }
};

TEST_F(SequenceFixture, PlaysItsTimelineInOrder) {
  Sequence sequence = tween::NewSequence();
  sequence.OnStart(Note("sequence start")).OnComplete(Note("sequence complete"));
  sequence
      .Append(tween::MoveX(transform, 1, 0.5f)
                  .SetEase(Ease::Linear)
                  .OnStart(Note("A start"))
                  .OnComplete(Note("A complete")))
      .AppendCallback(Note("callback"))
      .Append(tween::MoveX(transform, 3, 0.5f).SetEase(Ease::Linear).OnStart(Note("B start")))
      .Join(tween::Scale(transform, 2.0f, 0.25f).OnComplete(Note("C joined B")))
      .Insert(0.1f, tween::LocalRotate(transform, 45, 0.1f).OnStart(Note("D inserted")))
      .AppendInterval(0.25f)
      .AppendCallback(Note("last callback"));
  // Only appended items lengthen this timeline: A 0.5 s, B 0.5 s and the gap 0.25 s make 1.25 s. C
  // runs beside B from 0.5 to 0.75 s, and D lies within A from 0.1 to 0.2 s.
  EXPECT_FLOAT_EQ(sequence.Duration(), 1.25f);

  // This is halfway through B, which goes from 1 to 3, so x is 2. Had B taken its start value when
  // it was built, it would run from 0 and x would be 1.5.
  engine->RunSeconds(0.75);
  // B took over from where A ended.
  EXPECT_NEAR(transform.Position().x, 2, 1e-4);
  engine->RunSeconds(1);
  // Frames are seconds times 60: D at 0.1 s is 6, the end of A is 30, C ends at 45 and the
  // timeline at 75. Events that share a frame keep their timeline order, and the sequence
  // completes after its last callback.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"sequence start@1", "A start@1", "D inserted@6",
                                      "A complete@30", "callback@30", "B start@30", "C joined B@45",
                                      "last callback@75", "sequence complete@75"}));
  EXPECT_EQ(transform.Position().x, 3);
  EXPECT_EQ(transform.LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(sequence.IsActive());
  EXPECT_EQ(engine->Service<Tweens>().ActiveCount(), 0u);
}

TEST_F(SequenceFixture, PrependIntervalDelaysEverythingPlaced) {
  Sequence sequence = tween::NewSequence();
  sequence.Append(tween::MoveX(transform, 1, 0.5f)).AppendCallback(Note("done"));
  // The gap comes after the children are placed and still shifts them: the move now runs from 0.5
  // to 1 s, and the callback goes from frame 30 to 60.
  sequence.PrependInterval(0.5f);
  engine->RunSeconds(0.5);
  EXPECT_NEAR(transform.Position().x, 0, 1e-4);
  engine->RunSeconds(0.5);
  EXPECT_EQ(transform.Position().x, 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"done@60"}));
}

TEST_F(SequenceFixture, LoopsRewindOrPlayBackward) {
  struct Case {
    LoopType type;
    float halfWayBack;  // x three quarters through
    float end;
    int callbacks;
  };
  // At 0.75 s both kinds are halfway through the second 0.5 s loop, so x is 0.5 either way. They
  // differ at the end: a restart finishes at 1 and fires twice, while a yoyo returns to 0 and
  // fires only on the way forward.
  for (const Case& c : {Case{LoopType::Restart, 0.5f, 1, 2}, Case{LoopType::Yoyo, 0.5f, 0, 1}}) {
    SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
    // Only this engine is advanced, so the test relies on tweens made from here on joining the
    // engine created last.
    test::TestEngine fresh;
    GameObject* mover = fresh->CreateGameObject("mover");
    Transform& t = mover->GetTransform();
    int callbacks = 0;
    int childCompletions = 0;
    Sequence sequence = tween::NewSequence();
    sequence
        .Append(tween::LocalMoveX(t, 1, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
          ++childCompletions;
        }))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(2, c.type);
    fresh->RunSeconds(0.75);
    EXPECT_NEAR(t.LocalPosition().x, c.halfWayBack, 1e-4);
    fresh->RunSeconds(0.5);
    EXPECT_EQ(t.LocalPosition().x, c.end);
    EXPECT_EQ(callbacks, c.callbacks);
    EXPECT_EQ(childCompletions, c.callbacks);
  }
}

TEST_F(SequenceFixture, NestedSequencesRewindWithTheirParent) {
  Sequence inner = tween::NewSequence();
  inner.Append(tween::LocalMoveX(transform, 1, 0.25f).SetEase(Ease::Linear))
      .Append(tween::LocalMoveY(transform, 1, 0.25f).SetEase(Ease::Linear));
  Sequence outer = tween::NewSequence();
  outer.Append(inner).Append(tween::Scale(transform, 2.0f, 0.5f));
  outer.SetLoops(2);

  engine->RunSeconds(1.25);  // a quarter into the second loop
  // One outer loop lasts 1 s, half of it the inner sequence. At 1.25 s the x move has just
  // finished again, while y and the scale must be back at their first values; y would still be 1
  // if the rewind stopped at the outer level.
  EXPECT_NEAR(transform.LocalPosition().x, 1, 1e-4);
  EXPECT_NEAR(transform.LocalPosition().y, 0, 1e-4);
  EXPECT_EQ(transform.LocalScale(), (Vector3{1, 1, 1}));
  engine->RunSeconds(0.75);
  EXPECT_EQ(transform.LocalPosition(), (Vector3{1, 1, 0}));
  EXPECT_EQ(transform.LocalScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(outer.IsActive());
}

TEST_F(SequenceFixture, RunsOnRealTimeUnlessBoundToGameTime) {
  engine->GetTime().SetTimeScale(0);
  // A hint hand: along the stroke, then its release.
  Sequence hand = tween::NewSequence();
  hand.Append(tween::Path(transform, {{1, 0, 0}, {2, 0, 0}}, 1, PathType::Linear, 10)
                  .SetEase(Ease::Linear))
      .AppendCallback(Note("release"));
  GameObject* frozen = engine->CreateGameObject("frozen");
  Sequence game = tween::NewSequence();
  game.Append(tween::MoveX(frozen->GetTransform(), 5, 0.5f)).AppendCallback(Note("game"));
  // The mode set on the sequence governs its child too: with game time at scale 0, neither the
  // move nor the callback advances, and the sequence stays active.
  game.SetUpdate(TimeMode::Game);

  engine->RunSeconds(2);
  EXPECT_EQ(transform.Position(), (Vector3{2, 0, 0}));
  EXPECT_EQ(frozen->GetTransform().Position().x, 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"release@60"}));
  EXPECT_TRUE(game.IsActive());
}

TEST_F(SequenceFixture, KilledFromItsOwnCallbackOrByItsChildsTarget) {
  Sequence sequence = tween::NewSequence();
  sequence.OnKill(Note("killed"));
  GameObject* doomed = engine->CreateGameObject("doomed");
  // This child loses its target after 0.1 s, so its completion is not noted. The joined move still
  // ends at 0.5 s, which keeps the callback at frame 30.
  sequence.Append(tween::MoveX(doomed->GetTransform(), 1, 0.25f).OnComplete(Note("never")))
      .Join(tween::MoveX(transform, 1, 0.5f))
      .AppendCallback([&] { sequence.Kill(); })
      .Append(tween::MoveY(transform, 1, 0.5f).OnStart(Note("after the kill")));
  engine->RunSeconds(0.1);
  engine->Destroy(doomed);  // the sequence plays on without that child
  engine->RunSeconds(1);
  // x has arrived because that move ends before the callback kills the sequence; y stays 0 because
  // the next child never starts.
  EXPECT_EQ(transform.Position(), (Vector3{1, 0, 0}));
  EXPECT_EQ(journal, (std::vector<std::string>{"killed@30"}));
  EXPECT_FALSE(sequence.IsActive());
}

TEST_F(SequenceFixture, RefusesTweensItCannotPlay) {
  Tween started = tween::MoveX(transform, 1, 1);
  engine->RunFrames(1);
  Tween fresh = tween::MoveY(transform, 1, 1);
  Sequence sequence = tween::NewSequence();
  // Only the first placing of fresh succeeds. The running tween, the second placing and the
  // sequence put into itself are refused, giving three log entries and a duration of 1 s.
  sequence.Append(started).Append(fresh).Append(fresh).Append(sequence);
  EXPECT_EQ(engine.CountLogged(
                "Tween not placed in the sequence: it is gone, started or placed already, or the "
                "sequence is placed itself"),
            3);
  EXPECT_FLOAT_EQ(sequence.Duration(), 1);
  engine->RunSeconds(1);
  // A refused tween is left alone: the started one still carries x to 1 outside the sequence.
  EXPECT_EQ(transform.Position(), (Vector3{1, 1, 0}));
}

}  // namespace
