#include "engine/skeleton/SkeletonGraphic.h"

namespace engine {

static ComponentRegistration<SkeletonGraphic> registration("SkeletonGraphic");

}  // namespace engine
