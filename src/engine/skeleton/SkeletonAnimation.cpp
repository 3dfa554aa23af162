#include "engine/skeleton/SkeletonAnimation.h"

namespace engine {

static ComponentRegistration<SkeletonAnimation> registration("SkeletonAnimation");

}  // namespace engine
