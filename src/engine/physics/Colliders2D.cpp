/*
 * Turns the fields of the box, circle, capsule and polygon colliders into outlines and circles for
 * a ShapeBuilder. A setter stores its value and then calls ShapeChanged, so the fixtures follow at
 * the next step or query, not at once. AddShapes then reads the stored fields and adds the offset
 * itself, working in the object's local space.
 */
#include "engine/physics/Colliders2D.h"

#include <algorithm>
#include <array>

#include "engine/physics/PhysicsLimits.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

static ComponentRegistration<BoxCollider2D> boxRegistration("BoxCollider2D");
static ComponentRegistration<CircleCollider2D> circleRegistration("CircleCollider2D");
static ComponentRegistration<CapsuleCollider2D> capsuleRegistration("CapsuleCollider2D");
static ComponentRegistration<PolygonCollider2D> polygonRegistration("PolygonCollider2D");

namespace {

// Corners run counter-clockwise from the lower left while both sizes are positive: center (1, 0)
// and size (2, 4) give (0, -2), (2, -2), (2, 2), (0, 2).
void AddBox(ShapeBuilder& builder, Vector2 center, Vector2 size) {
  Vector2 h = size * 0.5f;
  std::array<Vector2, 4> corners{center + Vector2{-h.x, -h.y}, center + Vector2{h.x, -h.y},
                                 center + Vector2{h.x, h.y}, center + Vector2{-h.x, h.y}};
  builder.Polygon(corners);
}

}  // namespace

void BoxCollider2D::Describe(FieldList<BoxCollider2D>& f) {
  DescribeBase(f);
  f.Field("size", &BoxCollider2D::size_, kExtentRange);
}

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::AddShapes(ShapeBuilder& builder) const {
  AddBox(builder, offset_, size_);
}

void CircleCollider2D::Describe(FieldList<CircleCollider2D>& f) {
  DescribeBase(f);
  f.Field("radius", &CircleCollider2D::radius_, kSizeRange);
}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::AddShapes(ShapeBuilder& builder) const {
  builder.Circle(offset_, radius_);
}

void CapsuleCollider2D::Describe(FieldList<CapsuleCollider2D>& f) {
  DescribeBase(f);
  f.Field("size", &CapsuleCollider2D::size_, kSizeRange).Field("direction", &CapsuleCollider2D::direction_);
}

void CapsuleCollider2D::SetSize(Vector2 size) {
  size_ = size;
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  ShapeChanged();
}

// Two end circles and the box between them; too short a capsule is a circle.
void CapsuleCollider2D::AddShapes(ShapeBuilder& builder) const {
  bool vertical = direction_ == CapsuleDirection2D::Vertical;
  float across = vertical ? size_.x : size_.y;
  // The length is raised to at least the width, so half cannot go below zero: a vertical size of
  // (2, 1) gives along 2, radius 1 and half 0, a plain circle.
  float along = std::max(vertical ? size_.y : size_.x, across);
  float radius = across * 0.5f;
  float half = along * 0.5f - radius;
  // A vertical size of (0.5, 1) gives radius 0.25 and half 0.25: circles 0.25 above and below the
  // offset, with a 0.5 by 0.5 box between them.
  Vector2 axis = vertical ? Vector2{0, half} : Vector2{half, 0};
  builder.Circle(offset_ + axis, radius);
  if (half <= 0) return;
  builder.Circle(offset_ - axis, radius);
  AddBox(builder, offset_, vertical ? Vector2{across, 2 * half} : Vector2{2 * half, across});
}

void PolygonCollider2D::Describe(FieldList<PolygonCollider2D>& f) {
  DescribeBase(f);
  f.Field("points", &PolygonCollider2D::points_, kExtentRange);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::AddShapes(ShapeBuilder& builder) const {
  std::vector<Vector2> moved;
  moved.reserve(points_.size());
  // The offset goes into a copy, so points_ stays as it was set and a later rebuild does not shift
  // it twice.
  for (Vector2 p : points_) moved.push_back(p + offset_);
  builder.Polygon(moved);
}

}  // namespace engine
