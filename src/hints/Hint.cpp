/*
 * Copies the line's points on the first frame, then moves a hand along them in a looping routine.
 * ShowHint raises isShowingHint and starts the loop; HideHint lowers it, stops the routines and
 * deactivates the object. The points have to be copied before ShowHint runs, because pointsCount
 * is zero until then and the hand would stay hidden.
 */
#include "hints/Hint.h"

#include "character/Hand.h"
#include "engine/tween/Tweening.h"

static engine::ComponentRegistration<Hint> registration("Hint");

void Hint::Describe(engine::FieldList<Hint>& f) {
  f.Field("lineRenderer", &Hint::lineRenderer)
      .Field("handTutorial", &Hint::handTutorial)
      .Field("useHand", &Hint::useHand)
      .Field("drawAfter", &Hint::drawAfter);
}

void Hint::OnFirstFrame() {
  if (lineRenderer) {
    pointsCount = lineRenderer->PositionCount();
    linePoints = lineRenderer->positions;
    lineRenderer->SetSortingOrder(99);
  }
  SetHandVisible(false);
  ShowHint();
}

void Hint::ShowHint() {
  isShowingHint = true;
  if (!handTutorial) return;
  // A line without points gives the hand nowhere to go.
  if (useHand && pointsCount > 0)
    StartRoutine(AnimateHand());
  else
    SetHandVisible(false);
}

void Hint::HideHint() {
  isShowingHint = false;
  StopAllRoutines();
  // A stopped routine can't reach its own hiding step, so the hand is hidden here.
  SetHandVisible(false);
  Owner().SetActive(false);
}

void Hint::SetHandVisible(bool visible) {
  if (handTutorial) handTutorial->Owner().SetActive(visible);
}

engine::Routine Hint::AnimateHand() {
  while (true) {
    if (!isShowingHint || !handTutorial) {
      SetHandVisible(false);
      co_return;
    }
    co_await engine::EndOfFrame();
    engine::Ref<Hand> hand = handTutorial;
    if (!hand) continue;
    SetHandVisible(true);
    hand->GetTransform().SetPosition(linePoints[0]);
    hand->PlayAnimStart();

    co_await engine::WaitForRealSeconds(0.6f);
    // The hand may be gone after a wait, so it is tested again. Going back to the top lets the
    // check there end the routine.
    if (!hand) continue;
    hand->PlayAnimMove();
    // Travel time grows with the number of points: 50 points at 0.04 s each take 2 s.
    float duration = animationDuration * static_cast<float>(linePoints.size());
    engine::Sequence drag = engine::tween::NewSequence();
    drag.Append(engine::tween::Path(hand->GetTransform(), linePoints, duration,
                                    engine::PathType::Linear, 10)
                    .SetEase(engine::Ease::Linear))
        .AppendCallback([hand] {
          if (hand) hand->PlayAnimEnd();
        });
    drag.SetTarget(hand->Owner());
    // The sequence and this timer end together; the routine waits on the timer.
    engine::Tween timer =
        engine::tween::To([] { return 0.0f; }, [](float) {}, 1, duration).SetTarget(*this);
    co_await engine::WaitForCompletion(timer);

    co_await engine::WaitForRealSeconds(delayBetweenLoops);
  }
}
