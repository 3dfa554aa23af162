#pragma once

namespace engine {

// Large blocks (raster buffers, decoded images) are mapped on their own and go
// back to the system once freed. By default glibc raises that threshold after
// the first such free, and later big buffers then stay resident in the heap.
// Called once, at process start.
void ReturnLargeBlocksToTheSystem();

}  // namespace engine
