/*
 * Flattens a posed skeleton into shared vertex, index and drawable buffers. AppendDrawables walks
 * the slots in order, moves each attachment's vertices from bone space through skeleton space to
 * the target space, and records the ranges they occupy. It appends without clearing, so a caller
 * reusing a list must clear it first.
 */
#include "engine/skeleton/SkeletonDrawList.h"

#include <cmath>

#include "engine/skeleton/Skeleton.h"

namespace engine {

SkeletonAffine SkeletonAffine::FromTRS(Vector2 position, float degrees, Vector2 scale) {
  float r = degrees * kDeg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y};
}

static Color Multiply(Color p, Color q) {
  return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
}

void AppendDrawables(const Skeleton& skeleton, const SkeletonAffine& toTarget, SkeletonDrawList& out) {
  const auto& slots = skeleton.Slots();
  const auto& bones = skeleton.Bones();
  for (size_t i = 0; i < slots.size(); ++i) {
    const Slot& slot = slots[i];
    const Attachment* attachment = slot.attachment;
    if (!attachment) continue;
    Color color = Multiply(Multiply(skeleton.GetColor(), slot.color), attachment->color);
    // Skipped before anything is appended, so hidden attachments leave no orphan vertices or
    // indices.
    if (color.a <= 0) continue;
    const Bone& bone = bones[slot.data->bone];
    SkeletonDrawable drawable;
    drawable.sprite = attachment->sprite;
    drawable.color = color;
    drawable.slot = static_cast<int>(i);
    drawable.firstVertex = static_cast<uint32_t>(out.positions.size());
    drawable.vertexCount = static_cast<uint32_t>(attachment->vertices.size());
    drawable.firstIndex = static_cast<uint32_t>(out.indices.size());
    drawable.indexCount = static_cast<uint32_t>(attachment->triangles.size());
    for (Vector2 v : attachment->vertices)
      out.positions.push_back(toTarget.Apply(bone.LocalToWorld(v)));
    // Keeps uvs level with positions for shapes too; otherwise a later sprite's uvs would land on
    // the wrong vertices.
    if (attachment->uvs.empty())
      out.uvs.resize(out.positions.size());
    else
      out.uvs.insert(out.uvs.end(), attachment->uvs.begin(), attachment->uvs.end());
    // Attachment indices count from its own first vertex: with firstVertex 10, index 2 becomes 12.
    for (uint16_t index : attachment->triangles)
      out.indices.push_back(drawable.firstVertex + index);
    out.drawables.push_back(drawable);
  }
}

}  // namespace engine
