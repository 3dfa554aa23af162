/*
 * Sets glibc's mmap threshold to 1 MiB (1 << 20 bytes), which also stops its automatic adjustment.
 */
#include "engine/platform/MemoryTuning.h"

#include <malloc.h>

namespace engine {

void ReturnLargeBlocksToTheSystem() {
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

}  // namespace engine
