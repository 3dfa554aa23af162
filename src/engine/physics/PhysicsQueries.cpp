/*
 * Answers ray, line, point and circle queries against the Box2D world, after syncing it so that
 * objects shown or moved since the last step count. Rays, lines and points all run through Cast,
 * while circles measure distances themselves. Both ways collect fixtures, keep the nearest result
 * for each collider in a map and sort by distance at the end, since a map has no useful order.
 * Colliders at equal distance come in no particular order.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"

namespace engine {

namespace {

// Casts of no end stop here; far beyond any level.
constexpr float kLongestCast = 1e5f;

// Relies on each fixture carrying its Collider2D in the user data, as the physics callbacks do
// too.
Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

// Every fixture whose box touches an area.
template <class F>
void ForFixturesIn(b2World& world, const b2AABB& area, F&& visit) {
  struct Callback : b2QueryCallback {
    F* visit;
    bool ReportFixture(b2Fixture* fixture) override {
      (*visit)(fixture);
      // True asks Box2D for the next fixture. Its boxes are padded, so a reported shape may lie
      // outside the area and callers must test the shape itself.
      return true;
    }
  } callback;
  callback.visit = &visit;
  world.QueryAABB(&callback, area);
}

// Works in world space: the dot's centre is already there, hence the identity transform. useRadii
// takes off the shapes' radii, so a circle of radius 1 centred 5 away gives 4.
float DistanceToFixture(b2Fixture* fixture, const b2CircleShape& dot) {
  b2DistanceInput input;
  input.proxyA.Set(&dot, 0);
  input.proxyB.Set(fixture->GetShape(), 0);
  input.transformA.SetIdentity();
  input.transformB = fixture->GetBody()->GetTransform();
  input.useRadii = true;
  b2SimplexCache cache;
  // Box2D reads the cache as a first guess, so it must be marked empty.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  return output.distance;
}

}  // namespace

// Looks at the object's present layer, whereas collision filtering uses the stored copy.
bool Physics::Accepts(const Collider2D& collider, LayerMask mask) const {
  return mask.Contains(collider.Owner().Layer()) &&
         (settings_.queriesHitTriggers || !collider.IsTrigger());
}

std::vector<RaycastHit2D> Physics::Cast(Vector2 origin, Vector2 direction, float distance,
                                        LayerMask mask) {
  SyncTransforms();
  std::unordered_map<Collider2D*, RaycastHit2D> nearest;
  // A collider made of several fixtures is reported once: hits at 5 and 2 leave the one at 2,
  // whichever comes first.
  auto keep = [&](const RaycastHit2D& hit) {
    auto [it, added] = nearest.try_emplace(hit.collider, hit);
    if (!added && hit.distance < it->second.distance) it->second = hit;
  };
  Vector2 unit = direction.Normalized();
  // Infinity and NaN become the longest cast. A negative finite distance becomes 0, which leaves
  // only the point test.
  float length = std::isfinite(distance) ? std::clamp(distance, 0.0f, kLongestCast) : kLongestCast;

  // Box2D's cast does not see a shape around its start; a point test does.
  b2Vec2 start = ToB2(origin);
  b2AABB around{start - b2Vec2(b2_linearSlop, b2_linearSlop),
                start + b2Vec2(b2_linearSlop, b2_linearSlop)};
  ForFixturesIn(world_, around, [&](b2Fixture* fixture) {
    Collider2D* collider = ColliderOf(fixture);
    // A start inside has no surface to report, so the hit takes the origin as its point and a
    // normal facing back along the cast.
    if (Accepts(*collider, mask) && fixture->TestPoint(start))
      keep({collider, origin, -unit, 0, 0});
  });

  // Far from the origin a short cast's end rounds back to its start, which
  // Box2D's cast asserts against; the point test above has seen that spot.
  b2Vec2 end = ToB2(origin + unit * length);
  // At x 100000 neighbouring floats are about 0.008 apart, so a cast of 0.003 along x ends where
  // it began. IsValid turns away ends that are infinite or NaN.
  if (length > 0 && unit != Vector2{} && (end - start).LengthSquared() > 0 && end.IsValid()) {
    struct Callback : b2RayCastCallback {
      std::function<void(b2Fixture*, const b2Vec2&, const b2Vec2&, float)> report;
      float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                          float fraction) override {
        report(fixture, point, normal, fraction);
        return 1;  // keep going: every collider on the way counts
      }
    } callback;
    callback.report = [&](b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                          float fraction) {
      Collider2D* collider = ColliderOf(fixture);
      if (Accepts(*collider, mask))
        keep({collider, FromB2(point), FromB2(normal), fraction * length, fraction});
    };
    world_.RayCast(&callback, start, end);
  }

  std::vector<RaycastHit2D> hits;
  hits.reserve(nearest.size());
  for (auto& [collider, hit] : nearest) hits.push_back(hit);
  std::sort(hits.begin(), hits.end(),
            [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

// Gathers and sorts every hit before taking the first. With no hit the result is a default
// RaycastHit2D.
RaycastHit2D Physics::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask) {
  auto hits = Cast(origin, direction, distance, mask);
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics::RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                              LayerMask mask) {
  return Cast(origin, direction, distance, mask);
}

RaycastHit2D Physics::Linecast(Vector2 start, Vector2 end, LayerMask mask) {
  // Cast normalises the direction, so the length is passed separately: (0, 0) to (3, 4) becomes
  // direction (0.6, 0.8) and length 5. Equal ends make a point test.
  return Raycast(start, end - start, Vector2::Distance(start, end), mask);
}

std::vector<RaycastHit2D> Physics::LinecastAll(Vector2 start, Vector2 end, LayerMask mask) {
  return Cast(start, end - start, Vector2::Distance(start, end), mask);
}

Collider2D* Physics::OverlapPoint(Vector2 point, LayerMask mask) {
  auto hits = OverlapPointAll(point, mask);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics::OverlapPointAll(Vector2 point, LayerMask mask) {
  // No direction and no length leave only the point test. All hits then have distance 0, so which
  // one OverlapPoint returns is not defined when several overlap.
  auto hits = Cast(point, {}, 0, mask);
  std::vector<Collider2D*> colliders;
  for (const auto& hit : hits) colliders.push_back(hit.collider);
  return colliders;
}

Collider2D* Physics::OverlapCircle(Vector2 center, float radius, LayerMask mask) {
  auto hits = OverlapCircleAll(center, radius, mask);
  return hits.empty() ? nullptr : hits.front();
}

std::vector<Collider2D*> Physics::OverlapCircleAll(Vector2 center, float radius, LayerMask mask) {
  SyncTransforms();
  b2CircleShape dot;
  dot.m_p = ToB2(center);
  // A radius of 0 makes distances count from the centre; the circle's own radius is applied below.
  dot.m_radius = 0;
  std::unordered_map<Collider2D*, float> nearest;
  b2Vec2 reach(radius, radius);
  ForFixturesIn(world_, b2AABB{dot.m_p - reach, dot.m_p + reach}, [&](b2Fixture* fixture) {
    Collider2D* collider = ColliderOf(fixture);
    if (!Accepts(*collider, mask)) return;
    float distance = fixture->TestPoint(dot.m_p) ? 0 : DistanceToFixture(fixture, dot);
    // The search box reaches further than the circle at its corners: about 2.83 for a radius of 2.
    // This drops what only the box touched, while a shape exactly at the radius counts.
    if (distance > radius) return;
    auto [it, added] = nearest.try_emplace(collider, distance);
    if (!added) it->second = std::min(it->second, distance);
  });
  std::vector<std::pair<float, Collider2D*>> sorted;
  for (auto& [collider, distance] : nearest) sorted.emplace_back(distance, collider);
  // Sorts by distance alone, so addresses do not decide the order.
  std::sort(sorted.begin(), sorted.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Collider2D*> colliders;
  for (auto& [distance, collider] : sorted) colliders.push_back(collider);
  return colliders;
}

}  // namespace engine
