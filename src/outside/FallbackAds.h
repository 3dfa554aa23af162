/*
 * Sets the contract between the game and an ad service that answers through listeners. Initialize,
 * Load and Show return nothing; the outcome comes through the listener handed in with the call. A
 * failure carries an enum value for the code to branch on and a free message, and ErrorName gives
 * the enum value's text for a log.
 */
#pragma once

#include <memory>
#include <string>

namespace outside {

// Unknown comes first in the three error enums, so a value-initialized error reads as Unknown.
enum class FallbackInitializationError { Unknown, Internal, InvalidArgument, AdBlockerDetected };
enum class FallbackLoadError {
  Unknown,
  Initialize_Failed,
  Internal_Error,
  Invalid_Argument,
  No_Fill,
  Timeout
};
enum class FallbackShowError {
  Unknown,
  Not_Initialized,
  Not_Ready,
  Video_Player_Error,
  Invalid_Argument,
  No_Connection,
  Already_Showing,
  Internal_Error,
  Timeout
};
// Here Unknown comes last, so a value-initialized state is Skipped; set it explicitly where the
// outcome is not known.
enum class ShowCompletionState { Skipped, Completed, Unknown };
const char* ErrorName(FallbackInitializationError error);
const char* ErrorName(FallbackLoadError error);
const char* ErrorName(FallbackShowError error);

// The listeners the fallback service calls, from its own thread.
class FallbackInitializationListener {
 public:
  virtual ~FallbackInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(FallbackInitializationError error,
                                      const std::string& message) = 0;
};
// Both answers name the placement, so one listener can serve loads of several placements.
class FallbackLoadListener {
 public:
  virtual ~FallbackLoadListener() = default;
  virtual void OnFallbackAdLoaded(const std::string& placementId) = 0;
  virtual void OnFallbackAdFailedToLoad(const std::string& placementId, FallbackLoadError error,
                                        const std::string& message) = 0;
};
class FallbackShowListener {
 public:
  virtual ~FallbackShowListener() = default;
  virtual void OnFallbackShowFailure(const std::string& placementId, FallbackShowError error,
                                     const std::string& message) = 0;
  virtual void OnFallbackShowStart(const std::string& placementId) = 0;
  virtual void OnFallbackShowClick(const std::string& placementId) = 0;
  // The call alone does not mean the ad was watched to its end; state tells Completed from
  // Skipped.
  virtual void OnFallbackShowComplete(const std::string& placementId,
                                      ShowCompletionState state) = 0;
};

// The fallback ad service: interstitial and rewarded placements of one game id.
// It keeps each listener until it has given its last answer to it.
class FallbackAds {
 public:
  virtual ~FallbackAds() = default;
  virtual bool IsInitialized() const = 0;
  virtual bool IsSupported() const = 0;
  virtual void Initialize(const std::string& gameId, bool testMode,
                          std::shared_ptr<FallbackInitializationListener> listener) = 0;
  // Shared ownership keeps the listener alive for a late answer even if the caller has dropped its
  // own pointer.
  virtual void Load(const std::string& placementId,
                    std::shared_ptr<FallbackLoadListener> listener) = 0;
  virtual void Show(const std::string& placementId,
                    std::shared_ptr<FallbackShowListener> listener) = 0;
  // ServiceSet::Busy asks this. An implementation that works in the background must override it,
  // or its pending work goes unseen there.
  virtual bool Busy() const { return false; }
};

}  // namespace outside
