/*
 * Offers the functions that create tweens and hand them to the current Tweens service. A transform
 * function wraps a getter and a setter around the Transform, builds the matching core and gives it
 * to Play() with the owning object as target, so that deleting the object stops the tween. The
 * To() functions take the caller's own getter and setter and set no target. The Kill functions
 * pass straight on to the service.
 */
#include "engine/tween/Tweening.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {
namespace {

// The handle returned holds the core weakly, so the service's share is what keeps the tween alive
// after this function ends.
Tween Play(std::shared_ptr<detail::TweenCore> core, const Object* target = nullptr) {
  core->SetTarget(target);
  Tweens::Current().Add(core);
  return Tween(std::move(core));
}

// Callers name T, since it cannot be deduced from a lambda passed as a std::function.
template <class T>
Tween Property(Transform& transform, std::function<T()> getter, std::function<void(T)> setter, T to,
               float duration) {
  return Play(std::make_shared<detail::PropertyTween<T>>(std::move(getter), std::move(setter), to,
                                                         duration),
              &transform.Owner());
}

}  // namespace

Tween Move(Transform& transform, Vector3 to, float duration) {
  // The lambdas outlive this call, so they copy a pointer instead of capturing locals by
  // reference.
  Transform* t = &transform;
  return Property<Vector3>(
      transform, [t] { return t->Position(); }, [t](Vector3 p) { t->SetPosition(p); }, to,
      duration);
}

Tween MoveX(Transform& transform, float x, float duration) {
  Transform* t = &transform;
  return Property<float>(
      transform, [t] { return t->Position().x; },
      [t](float v) {
        // Reads the position again at each step and replaces x only, so a MoveY can run at the
        // same time. Move writes all three components and would override it.
        Vector3 p = t->Position();
        t->SetPosition({v, p.y, p.z});
      },
      x, duration);
}

Tween MoveY(Transform& transform, float y, float duration) {
  Transform* t = &transform;
  return Property<float>(
      transform, [t] { return t->Position().y; },
      [t](float v) {
        Vector3 p = t->Position();
        t->SetPosition({p.x, v, p.z});
      },
      y, duration);
}

Tween LocalMove(Transform& transform, Vector3 to, float duration) {
  Transform* t = &transform;
  return Property<Vector3>(
      transform, [t] { return t->LocalPosition(); }, [t](Vector3 p) { t->SetLocalPosition(p); }, to,
      duration);
}

Tween LocalMoveX(Transform& transform, float x, float duration) {
  Transform* t = &transform;
  return Property<float>(
      transform, [t] { return t->LocalPosition().x; },
      [t](float v) {
        // Must read the same local position that it writes; world values for y and z would
        // displace a child of a moved parent.
        Vector3 p = t->LocalPosition();
        t->SetLocalPosition({v, p.y, p.z});
      },
      x, duration);
}

Tween LocalMoveY(Transform& transform, float y, float duration) {
  Transform* t = &transform;
  return Property<float>(
      transform, [t] { return t->LocalPosition().y; },
      [t](float v) {
        Vector3 p = t->LocalPosition();
        t->SetLocalPosition({p.x, v, p.z});
      },
      y, duration);
}

Tween Scale(Transform& transform, Vector3 to, float duration) {
  Transform* t = &transform;
  return Property<Vector3>(
      transform, [t] { return t->LocalScale(); }, [t](Vector3 s) { t->SetLocalScale(s); }, to,
      duration);
}

Tween Scale(Transform& transform, float to, float duration) {
  // The axes end at the same value: {1, 3, 1} scaled to 2 ends at {2, 2, 2}, unless the tween is
  // made relative.
  return Scale(transform, Vector3{to, to, to}, duration);
}

Tween Rotate(Transform& transform, float degrees, float duration) {
  Transform* t = &transform;
  // Angles take an AngleTween in place of the float PropertyTween, so this calls Play() directly
  // and must pass the target itself.
  return Play(
      std::make_shared<detail::AngleTween>([t] { return t->Rotation(); },
                                           [t](float a) { t->SetRotation(a); }, degrees, duration),
      &transform.Owner());
}

Tween LocalRotate(Transform& transform, float degrees, float duration) {
  Transform* t = &transform;
  return Play(std::make_shared<detail::AngleTween>([t] { return t->LocalRotation(); },
                                                   [t](float a) { t->SetLocalRotation(a); },
                                                   degrees, duration),
              &transform.Owner());
}

Tween Path(Transform& transform, std::vector<Vector3> waypoints, float duration, PathType type,
           int resolution) {
  Transform* t = &transform;
  return Play(std::make_shared<detail::PathTween>([t] { return t->Position(); },
                                                  [t](Vector3 p) { t->SetPosition(p); },
                                                  std::move(waypoints), duration, type, resolution),
              &transform.Owner());
}

Tween LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration, PathType type,
                int resolution) {
  Transform* t = &transform;
  // Differs from Path only in the accessors, so the waypoints are taken as local positions.
  return Play(std::make_shared<detail::PathTween>([t] { return t->LocalPosition(); },
                                                  [t](Vector3 p) { t->SetLocalPosition(p); },
                                                  std::move(waypoints), duration, type, resolution),
              &transform.Owner());
}

Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration) {
  // Without a target, nothing stops the tween when an object used by the two functions is deleted;
  // the caller has to use SetTarget() or kill it first.
  return Play(std::make_shared<detail::PropertyTween<float>>(std::move(getter), std::move(setter),
                                                             to, duration));
}

Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
         float duration) {
  return Play(std::make_shared<detail::PropertyTween<Vector2>>(std::move(getter), std::move(setter),
                                                               to, duration));
}

Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
         float duration) {
  return Play(std::make_shared<detail::PropertyTween<Vector3>>(std::move(getter), std::move(setter),
                                                               to, duration));
}

Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
         float duration) {
  return Play(std::make_shared<detail::PropertyTween<Color>>(std::move(getter), std::move(setter),
                                                             to, duration));
}

Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
           float duration) {
  return To(std::move(getAlpha), std::move(setAlpha), to, duration);
}

Tween Fade(Fadable& fadable, float to, float duration) {
  Fadable* f = &fadable;
  Tween tween = Fade([f] { return f->Alpha(); }, [f](float a) { f->SetAlpha(a); }, to, duration);
  // The tween gets a target only if the class behind the Fadable is also an Object; otherwise the
  // caller must keep the Fadable alive while it plays.
  if (const auto* object = dynamic_cast<const Object*>(&fadable)) tween.SetTarget(*object);
  return tween;
}

Tween DelayedCall(float seconds, std::function<void()> callback) {
  // The callback sits in the OnComplete slot: setting OnComplete on the returned tween replaces
  // it, a plain kill drops it and a completing kill fires it early.
  return Play(std::make_shared<detail::WaitTween>(seconds)).OnComplete(std::move(callback));
}

Sequence NewSequence() {
  auto core = std::make_shared<detail::SequenceCore>();
  // Added while still empty, with a duration of 0, so an update before anything is placed would
  // complete it. Fill it right after this call.
  Tweens::Current().Add(core);
  return Sequence(std::move(core));
}

int Kill(const Object& target, bool complete) {
  return Tweens::Current().Kill(target, complete);
}

int Kill(const Transform& target, bool complete) {
  // Transform tweens are targeted at their owner, so the kill covers that whole object, such as a
  // Scale beside a Move.
  return Tweens::Current().Kill(target.Owner(), complete);
}

int Kill(std::string_view id, bool complete) {
  return Tweens::Current().Kill(id, complete);
}

int KillAll(bool complete) {
  return Tweens::Current().KillAll(complete);
}

}  // namespace engine::tween
