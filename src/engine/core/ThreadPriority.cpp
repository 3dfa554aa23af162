#include "engine/core/ThreadPriority.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace engine {

void LowerThisThreadPriority() {
  // On Linux a nice value belongs to the thread; a refusal leaves it as it was.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

}  // namespace engine
