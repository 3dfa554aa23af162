#pragma once

#include "engine/skeleton/SkeletonComponent.h"

namespace engine {

// An animated skeleton in the world; one skeleton unit is one world unit.
class SkeletonAnimation : public SkeletonComponent {
 public:
  static void Describe(FieldList<SkeletonAnimation>& f) { DescribeShared(f); }
};

}  // namespace engine
