/*
 * Maps a push messaging error code to the spelling of its enumerator.
 */
#include "outside/Task.h"

namespace outside {

const char* MessagingErrorName(MessagingError error) {
  switch (error) {
    case MessagingError::None: return "None";
    case MessagingError::Unknown: return "Unknown";
    case MessagingError::InvalidTopic: return "InvalidTopic";
    case MessagingError::PermissionDenied: return "PermissionDenied";
    case MessagingError::Unavailable: return "Unavailable";
  }
  // Reached only by a value cast from outside the enumerators.
  return "Unknown";
}

}  // namespace outside
