/*
 * Turns the ad services' enum values into fixed upper-case or plain words. Each function returns a
 * string literal, so the caller may keep the pointer and must not free it. The three ErrorName
 * overloads are picked by the enum's type, so equal texts such as INTERNAL_ERROR can come from an
 * initialization, a load or a show.
 */
#include "outside/FallbackAds.h"
#include "outside/SecondAds.h"

namespace outside {

// Tests just for Foreground, so a value outside the enum reads as Background.
const char* AppStateName(AppState state) {
  return state == AppState::Foreground ? "Foreground" : "Background";
}

const char* ErrorName(FallbackInitializationError error) {
  switch (error) {
    case FallbackInitializationError::Internal:
      return "INTERNAL_ERROR";
    case FallbackInitializationError::InvalidArgument:
      return "INVALID_ARGUMENT";
    case FallbackInitializationError::AdBlockerDetected:
      return "AD_BLOCKER_DETECTED";
    // Takes Unknown and numbers outside the enum; an enumerator added later also reads as UNKNOWN
    // until it gets its own case.
    default:
      return "UNKNOWN";
  }
}

const char* ErrorName(FallbackLoadError error) {
  switch (error) {
    case FallbackLoadError::Initialize_Failed:
      return "INITIALIZE_FAILED";
    case FallbackLoadError::Internal_Error:
      return "INTERNAL_ERROR";
    case FallbackLoadError::Invalid_Argument:
      return "INVALID_ARGUMENT";
    case FallbackLoadError::No_Fill:
      return "NO_FILL";
    case FallbackLoadError::Timeout:
      return "TIMEOUT";
    default:
      return "UNKNOWN";
  }
}

const char* ErrorName(FallbackShowError error) {
  switch (error) {
    case FallbackShowError::Not_Initialized:
      return "NOT_INITIALIZED";
    case FallbackShowError::Not_Ready:
      return "NOT_READY";
    case FallbackShowError::Video_Player_Error:
      return "VIDEO_PLAYER_ERROR";
    case FallbackShowError::Invalid_Argument:
      return "INVALID_ARGUMENT";
    case FallbackShowError::No_Connection:
      return "NO_CONNECTION";
    case FallbackShowError::Already_Showing:
      return "ALREADY_SHOWING";
    case FallbackShowError::Internal_Error:
      return "INTERNAL_ERROR";
    case FallbackShowError::Timeout:
      return "TIMEOUT";
    default:
      return "UNKNOWN";
  }
}

}  // namespace outside
