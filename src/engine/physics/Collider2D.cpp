/*
 * Keeps a collider's Box2D fixtures in step with its object. Showing it or changing its shape only
 * queues it with Physics; Attach does the building, on the nearest active Rigidbody2D or, when
 * there is none, on a static body of the collider's own. AddShapes feeds the outlines to
 * FixtureBuilder, which converts, checks and splits them and records each fixture in fixtures_.
 * Detach undoes this and has to run before a body carrying those fixtures is destroyed. The point
 * and bounds queries sync transforms first, then ask the fixtures.
 */
#include "engine/physics/Collider2D.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/ConvexPieces.h"
#include "engine/physics/Frame2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Places a collider's shapes, from its object's space, on the body that carries it.
class FixtureBuilder : public ShapeBuilder {
 public:
  // Keeps references to all three arguments, so it must not outlive the frame and body of the
  // Attach call that makes it.
  FixtureBuilder(Collider2D& collider, b2Body& body, const Frame2D& frame)
      : collider_(collider), body_(body), frame_(frame) {}

  void Polygon(std::span<const Vector2> points) override {
    std::vector<Vector2> local;
    local.reserve(points.size());
    // Each point goes through the frame into the world and from there into the body's space, so
    // offsets and scale end up in the vertices; a Box2D transform holds no scale.
    for (Vector2 p : points) local.push_back(FromB2(body_.GetLocalPoint(ToB2(frame_.Apply(p)))));
    // One point out of range drops the whole outline, whereas a bad piece further down is dropped
    // alone.
    if (!std::all_of(local.begin(), local.end(), WithinWorld)) {
      Fail("an outline too large or too far for the physics world");
      return;
    }
    // Box2D polygons must be convex and have a limited number of vertices, so one outline may
    // become several fixtures.
    auto pieces = ConvexPieces(std::move(local), b2_maxPolygonVertices);
    if (pieces.empty()) Warn("an outline without area or crossing itself");
    for (auto& piece : pieces) {
      if (!Solid(piece)) {
        Warn("a piece too small to simulate");
        continue;
      }
      std::vector<b2Vec2> vertices;
      for (Vector2 p : piece) vertices.push_back(ToB2(p));
      b2PolygonShape shape;
      shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
      Add(shape);
    }
  }

  void Circle(Vector2 center, float radius) override {
    // A Box2D circle cannot become an ellipse, so the larger scale wins, sign ignored: radius 0.5
    // under scale (2, -3) gives 1.5.
    float r = radius * std::max(std::fabs(frame_.scale.x), std::fabs(frame_.scale.y));
    Vector2 at = FromB2(body_.GetLocalPoint(ToB2(frame_.Apply(center))));
    // Written as a negation so that a NaN radius fails too; r > kLargestExtent would let it
    // through.
    if (!(r <= kLargestExtent) || !WithinWorld(at)) {
      Fail("a circle too large or too far for the physics world");
      return;
    }
    if (!(r > b2_linearSlop)) {
      Warn("a circle too small to simulate");
      return;
    }
    b2CircleShape shape;
    shape.m_p = ToB2(at);
    shape.m_radius = r;
    Add(shape);
  }

 private:
  // Box2D welds points closer than half a slop and needs area left after that.
  static bool Solid(const std::vector<Vector2>& piece) {
    constexpr float kWeld = 0.5f * b2_linearSlop;
    for (size_t i = 0; i < piece.size(); ++i)
      for (size_t j = i + 1; j < piece.size(); ++j)
        if ((piece[i] - piece[j]).SqrMagnitude() < kWeld * kWeld) return false;
    // Sums twice the signed area, positive for counter-clockwise points: (0,0), (1,0), (0,1) add
    // up to 1, an area of 0.5. A clockwise piece comes out negative and is refused as well.
    float area = 0;
    for (size_t i = 0; i < piece.size(); ++i) {
      Vector2 p = piece[i], q = piece[(i + 1) % piece.size()];
      area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f > 1e-6f;
  }

  void Add(const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;  // only shapes the mass; the body sets how much there is
    def.friction = collider_.friction_;
    def.restitution = collider_.bounciness_;
    def.isSensor = collider_.isTrigger_;
    // Leads from a fixture back to its collider.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    // CreateFixture clones the shape, so callers may pass one from their stack.
    collider_.fixtures_.push_back(body_.CreateFixture(&def));
  }

  void Warn(const char* what) {
    LogWarning("Collider2D on \"" + collider_.Owner().Name() + "\": " + what + " is left out");
  }
  // Box2D's own checks abort the game; a shape beyond them is a fault of the data.
  void Fail(const char* what) {
    LogError("Collider2D on \"" + collider_.Owner().Name() + "\": " + what + " is left out");
  }

  Collider2D& collider_;
  b2Body& body_;
  const Frame2D& frame_;
};

// physics_ is null for a collider that was never shown, and then there is nothing to undo.
Collider2D::~Collider2D() {
  if (physics_) {
    Detach();
    DestroyStaticBody();
  }
}

void Collider2D::OnShow() {
  physics_ = &GetEngine().Service<Physics>();
  physics_->QueueCollider(*this);
}

void Collider2D::OnHide() {
  // Fixtures go first: destroying the static body would free them and leave fixtures_ dangling.
  Detach();
  DestroyStaticBody();
  physics_->DeliverRemovals();
}

void Collider2D::ShapeChanged() {
  // A hidden collider needs no rebuild now, because OnShow queues it with its current values.
  if (IsActiveAndEnabled() && physics_) physics_->QueueCollider(*this);
}

// The search starts at the collider's own object and passes over inactive bodies, so with a
// disabled body on the parent an active one on the grandparent is chosen.
Rigidbody2D* Collider2D::NearestBody() const {
  for (const GameObject* o = &Owner(); o; o = o->Parent())
    for (Rigidbody2D* body : o->GetComponents<Rigidbody2D>())
      if (body->IsActiveAndEnabled()) return body;
  return nullptr;
}

Rigidbody2D* Collider2D::AttachedRigidbody() const {
  // A queued rebuild may change the owner, so it is carried out before answering.
  if (pending_ && physics_) physics_->BuildPending();
  return attachedTo_;
}

void Collider2D::Attach(Physics& physics) {
  Rigidbody2D* body = NearestBody();
  // The fixtures need a b2Body to sit on, so a rigidbody that has none yet is built first.
  if (body && !body->body_) {
    body->pending_ = false;
    body->Build(physics);
  }
  // Removes the old fixtures from whichever body carried them, before the static body can be
  // destroyed below.
  Detach();
  Frame2D frame = Frame2D::Of(&GetTransform());
  b2Body* target;
  if (body) {
    DestroyStaticBody();
    target = body->body_;
  } else {
    // A static body from an earlier build is reused and only moved.
    if (!staticBody_) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.userData.pointer = 0;
      staticBody_ = physics.World().CreateBody(&def);
      physics.AddStatic(*this);
    }
    // Has to come before the shapes are added, because the builder converts points through the
    // body's current transform.
    staticBody_->SetTransform(ToB2Place(frame.t), ToB2Angle(frame.rotation));
    // Records the placement the fixtures are built for.
    syncedPosition_ = frame.t;
    syncedRotation_ = frame.rotation;
    syncedScale_ = frame.scale;
    target = staticBody_;
  }
  layer_ = Owner().Layer();
  FixtureBuilder builder(*this, *target, frame);
  AddShapes(builder);
  attachedTo_ = body;
  // A collider whose shapes were all left out is not registered; Detach makes the same test before
  // unregistering.
  if (!fixtures_.empty()) physics.AddAttached(*this);
  // Box2D recomputes a body's mass as fixtures with density are added, so the rigidbody's own mass
  // is applied again after the last one.
  if (body) body->ApplyMass();
  pending_ = false;  // building the body above may have queued this collider again
}

void Collider2D::Detach() {
  for (b2Fixture* fixture : fixtures_) fixture->GetBody()->DestroyFixture(fixture);
  if (!fixtures_.empty()) physics_->RemoveAttached(*this);
  fixtures_.clear();
  // Clears attachedTo_ before the call and restores the mass that losing fixtures changed. A
  // second Detach finds nothing left to do.
  if (Rigidbody2D* body = std::exchange(attachedTo_, nullptr)) body->ApplyMass();
}

void Collider2D::DestroyStaticBody() {
  if (!staticBody_) return;
  physics_->RemoveStatic(*this);
  physics_->World().DestroyBody(std::exchange(staticBody_, nullptr));
}

void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  // The offset is part of the fixtures' geometry, so they have to be rebuilt.
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  friction_ = friction;
  // Friction can change in place without a rebuild. Contacts that already exist keep the friction
  // they were created with.
  for (b2Fixture* fixture : fixtures_) fixture->SetFriction(friction);
}

void Collider2D::SetBounciness(float bounciness) {
  bounciness_ = bounciness;
  for (b2Fixture* fixture : fixtures_) fixture->SetRestitution(bounciness);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
  if (physics_) physics_->SyncTransforms();
  for (b2Fixture* fixture : fixtures_)
    if (fixture->TestPoint(ToB2(point))) return true;
  return false;
}

// Merges the boxes of all fixtures: (0,0)-(1,1) and (2,-1)-(3,0) give (0,-1)-(3,1). Without
// fixtures it returns false and leaves min and max untouched. Polygon boxes include Box2D's thin
// skin, so they reach slightly past the outline.
bool Collider2D::WorldBounds(Vector2& min, Vector2& max) const {
  if (physics_) physics_->SyncTransforms();
  bool any = false;
  for (b2Fixture* fixture : fixtures_) {
    const b2Shape* shape = fixture->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB box;
      shape->ComputeAABB(&box, fixture->GetBody()->GetTransform(), child);
      Vector2 lo = FromB2(box.lowerBound), hi = FromB2(box.upperBound);
      min = any ? Vector2{std::min(min.x, lo.x), std::min(min.y, lo.y)} : lo;
      max = any ? Vector2{std::max(max.x, hi.x), std::max(max.y, hi.y)} : hi;
      any = true;
    }
  }
  return any;
}

Vector2 Collider2D::ClosestPoint(Vector2 point) const {
  // OverlapPoint comes first because it also syncs the transforms, which may change fixtures_. A
  // point inside, or a collider without fixtures, gives the point itself back.
  if (OverlapPoint(point) || fixtures_.empty()) return point;
  b2Vec2 target = ToB2(point);
  Vector2 best = point;
  float bestDistance = std::numeric_limits<float>::max();
  b2CircleShape dot;
  dot.m_radius = 0;
  dot.m_p = target;
  for (b2Fixture* fixture : fixtures_) {
    const b2Shape* shape = fixture->GetShape();
    const b2Transform& xf = fixture->GetBody()->GetTransform();
    b2Vec2 nearest;
    if (shape->GetType() == b2Shape::e_circle) {
      // Box2D measures from circle centres; the surface is one radius closer.
      auto* circle = static_cast<const b2CircleShape*>(shape);
      b2Vec2 centre = b2Mul(xf, circle->m_p);
      b2Vec2 away = target - centre;
      away.Normalize();
      // With the centre at (0,0), radius 2 and target (5,0), away becomes (1,0) and the nearest
      // point (2,0).
      nearest = centre + circle->m_radius * away;
    } else {
      b2DistanceInput input;
      // The zero-radius circle stands for the target as a single point, already in world space,
      // hence the identity transform.
      input.proxyA.Set(&dot, 0);
      input.proxyB.Set(shape, 0);
      input.transformA.SetIdentity();
      input.transformB = xf;
      // Leaves out the polygon's skin, so the result lies on the outline itself.
      input.useRadii = false;
      b2SimplexCache cache;
      // b2Distance reads the cache before it fills it; a count of 0 means there is no earlier
      // result to start from.
      cache.count = 0;
      b2DistanceOutput output;
      b2Distance(&output, &cache, &input);
      nearest = output.pointB;
    }
    float distance = b2DistanceSquared(nearest, target);
    // Squared distances order the same as real ones and save the root; on a tie the earlier
    // fixture stays.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = FromB2(nearest);
    }
  }
  return best;
}

}  // namespace engine
