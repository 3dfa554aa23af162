/*
 * Plays one tween on its own object from fields set as data. Restart() drives it: it kills the
 * running tween, takes the start value on the first play or puts it back on later ones, then
 * builds a new tween for animationType and applies the options. TakeStart(), ShowStart() and
 * Restart() switch over the same types and must agree on the property each type uses, with
 * startV3_ for moves and scales and startFloat_ for rotations and fades.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweening.h"

namespace engine {

static ComponentRegistration<TweenAnimation> registration("TweenAnimation");

void TweenAnimation::Describe(FieldList<TweenAnimation>& f) {
  f.Field("id", &TweenAnimation::id)
      .Field("animationType", &TweenAnimation::animationType)
      .Field("endValueV3", &TweenAnimation::endValueV3)
      .Field("endValueFloat", &TweenAnimation::endValueFloat)
      .Field("duration", &TweenAnimation::duration)
      .Field("delay", &TweenAnimation::delay)
      .Field("easeType", &TweenAnimation::easeType)
      .Field("loops", &TweenAnimation::loops)
      .Field("loopType", &TweenAnimation::loopType)
      .Field("autoPlay", &TweenAnimation::autoPlay)
      .Field("isRelative", &TweenAnimation::isRelative);
}

int TweenAnimation::RestartById(GameObject& object, std::string_view id) {
  int count = 0;
  for (TweenAnimation* animation : object.GetComponents<TweenAnimation>()) {
    // Ids need not be unique: each match restarts, and a result of 0 means none was found.
    if (animation->id != id) continue;
    animation->Restart();
    ++count;
  }
  return count;
}

void TweenAnimation::OnFirstFrame() {
  if (autoPlay) Restart();
}

void TweenAnimation::OnDestroy() {
  // Kills without completing, so OnComplete does not fire just because the component goes away.
  tween_.Kill();
}

Fadable* TweenAnimation::FadeTarget() const {
  // The first component that implements Fadable wins, so component order matters when there are
  // several.
  for (const auto& component : Owner().Components())
    if (auto* fadable = dynamic_cast<Fadable*>(component.get())) return fadable;
  return nullptr;
}

bool TweenAnimation::TakeStart() {
  Transform& t = GetTransform();
  switch (animationType) {
    case TweenAnimationType::Move:
      startV3_ = t.Position();
      break;
    case TweenAnimationType::LocalMove:
      startV3_ = t.LocalPosition();
      break;
    case TweenAnimationType::Scale:
      startV3_ = t.LocalScale();
      break;
    case TweenAnimationType::Rotate:
      startFloat_ = t.Rotation();
      break;
    case TweenAnimationType::LocalRotate:
      startFloat_ = t.LocalRotation();
      break;
    case TweenAnimationType::Fade: {
      Fadable* fadable = FadeTarget();
      if (!fadable) {
        LogWarning("TweenAnimation \"" + id + "\" on " + Owner().Name() + ": nothing to fade");
        // hasStart_ stays false, so a later Restart() looks for a Fadable again.
        return false;
      }
      startFloat_ = fadable->Alpha();
      break;
    }
  }
  hasStart_ = true;
  return true;
}

void TweenAnimation::ShowStart() {
  Transform& t = GetTransform();
  switch (animationType) {
    case TweenAnimationType::Move:
      t.SetPosition(startV3_);
      break;
    case TweenAnimationType::LocalMove:
      t.SetLocalPosition(startV3_);
      break;
    case TweenAnimationType::Scale:
      t.SetLocalScale(startV3_);
      break;
    case TweenAnimationType::Rotate:
      t.SetRotation(startFloat_);
      break;
    case TweenAnimationType::LocalRotate:
      t.SetLocalRotation(startFloat_);
      break;
    case TweenAnimationType::Fade:
      if (Fadable* fadable = FadeTarget()) fadable->SetAlpha(startFloat_);
      break;
  }
}

void TweenAnimation::Restart() {
  // Must come before the start value is shown, or the old tween could go on writing the same
  // property.
  tween_.Kill();
  if (hasStart_) {
    // A relative move by 3 from x = 2 ends at 5. Restarted at x = 4 without this step, it would
    // end at 7.
    ShowStart();
  } else if (!TakeStart()) {
    return;
  }
  Transform& t = GetTransform();
  switch (animationType) {
    case TweenAnimationType::Move:
      tween_ = tween::Move(t, endValueV3, duration);
      break;
    case TweenAnimationType::LocalMove:
      tween_ = tween::LocalMove(t, endValueV3, duration);
      break;
    case TweenAnimationType::Scale:
      tween_ = tween::Scale(t, endValueV3, duration);
      break;
    case TweenAnimationType::Rotate:
      tween_ = tween::Rotate(t, endValueFloat, duration);
      break;
    case TweenAnimationType::LocalRotate:
      tween_ = tween::LocalRotate(t, endValueFloat, duration);
      break;
    case TweenAnimationType::Fade: {
      Fadable* fadable = FadeTarget();
      if (!fadable) return;  // its part was removed after the first play
      tween_ = tween::Fade(*fadable, endValueFloat, duration).SetTarget(Owner());
      break;
    }
  }
  // Applied once here for all types. SetLoops() turns a count of 0 into 1 and a negative count
  // into endless.
  tween_.SetDelay(delay).SetEase(easeType).SetLoops(loops, loopType).SetRelative(isRelative);
}

}  // namespace engine
