#pragma once

namespace engine {
class Engine;
class SkeletonComponent;
}  // namespace engine

// While the time scale is exactly 0 the skeleton's own update stands still, so
// this advances it by the real frame time instead; at any other scale it does
// nothing and the skeleton's update runs alone.
void AdvanceInFrozenTime(engine::SkeletonComponent* skeleton, engine::Engine& engine);
