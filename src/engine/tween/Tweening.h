#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Fadable.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

// Making tweens on the running engine. Every tween plays on real time unless SetUpdate binds
// it to game time. Tweens of a transform target its object: they stop when it is deleted.
namespace engine::tween {

Tween Move(Transform& transform, Vector3 to, float duration);
Tween MoveX(Transform& transform, float x, float duration);
Tween MoveY(Transform& transform, float y, float duration);
Tween LocalMove(Transform& transform, Vector3 to, float duration);
Tween LocalMoveX(Transform& transform, float x, float duration);
Tween LocalMoveY(Transform& transform, float y, float duration);
Tween Scale(Transform& transform, Vector3 to, float duration);
Tween Scale(Transform& transform, float to, float duration);  // the same on every axis
// Degrees about z, the shortest way round (the full way when relative).
Tween Rotate(Transform& transform, float degrees, float duration);
Tween LocalRotate(Transform& transform, float degrees, float duration);
// From the current position through the waypoints (world or local positions).
Tween Path(Transform& transform, std::vector<Vector3> waypoints, float duration,
           PathType type = PathType::Linear, int resolution = 10);
Tween LocalPath(Transform& transform, std::vector<Vector3> waypoints, float duration,
                PathType type = PathType::Linear, int resolution = 10);

// Any value through a getter and a setter. Give such a tween a target (SetTarget) when the
// getter or setter reach into an object that may be deleted first.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
         float duration);
Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
         float duration);
Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
         float duration);
Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
         float duration);

// An opacity: through a getter and a setter, or of a Fadable (which it targets when the
// Fadable is a scene object's part).
Tween Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
           float duration);
Tween Fade(Fadable& fadable, float to, float duration);

// Runs the callback after the given seconds. Target the component that hosts it
// (SetTarget) so that the call dies with it.
Tween DelayedCall(float seconds, std::function<void()> callback);

Sequence NewSequence();

// Kills the tweens of a target (a transform's tweens target its object) or with an id.
int Kill(const Object& target, bool complete = false);
int Kill(const Transform& target, bool complete = false);
int Kill(std::string_view id, bool complete = false);
int KillAll(bool complete = false);

}  // namespace engine::tween
