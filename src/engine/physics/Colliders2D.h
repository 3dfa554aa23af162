/*
 * Declares four collider shapes that differ in their stored dimensions and in the shapes they hand
 * to the builder. The dimensions are private because a change has to go through a setter, which
 * also marks the fixtures for rebuilding. Attachment to bodies, material and queries come from
 * Collider2D.
 */
#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
 public:
  static void Describe(FieldList<BoxCollider2D>& f);
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size);

 protected:
  void AddShapes(ShapeBuilder& builder) const override;

 private:
  Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  static void Describe(FieldList<CircleCollider2D>& f);
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void AddShapes(ShapeBuilder& builder) const override;

 private:
  float radius_ = 0.5f;
};

// Selects which component of the capsule's size is its length: y for Vertical, x for Horizontal.
enum class CapsuleDirection2D { Vertical = 0, Horizontal = 1 };

template <>
struct EnumNames<CapsuleDirection2D> {
  // A new direction needs its own entry here and a larger array size.
  static constexpr std::array<std::pair<std::string_view, CapsuleDirection2D>, 2> values{
      {{"Vertical", CapsuleDirection2D::Vertical}, {"Horizontal", CapsuleDirection2D::Horizontal}}};
};

// A box with round ends, fitted into size along its direction.
class CapsuleCollider2D : public Collider2D {
 public:
  static void Describe(FieldList<CapsuleCollider2D>& f);
  Vector2 Size() const { return size_; }
  void SetSize(Vector2 size);
  CapsuleDirection2D Direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void AddShapes(ShapeBuilder& builder) const override;

 private:
  // Measured over the round ends, so the default is 1 tall in total, not 1 plus two radii.
  Vector2 size_{0.5f, 1};
  CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

// An outline of three or more points in the object's space, convex or not.
class PolygonCollider2D : public Collider2D {
 public:
  static void Describe(FieldList<PolygonCollider2D>& f);
  // Refers to the member itself, so SetPoints changes what a held reference shows and invalidates
  // iterators into it.
  const std::vector<Vector2>& Points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

 protected:
  void AddShapes(ShapeBuilder& builder) const override;

 private:
  std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
