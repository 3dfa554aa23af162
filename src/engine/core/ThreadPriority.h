#pragma once

namespace engine {

// Puts the calling thread at the lowest priority, for work made ahead (music,
// sprite pixels) that must not take the main thread's core from its frames.
void LowerThisThreadPriority();

}  // namespace engine
