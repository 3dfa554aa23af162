#pragma once

#include <cstdint>

namespace engine {

// Frame timing. Game time follows the time scale; real time does not.
class Time {
 public:
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  // Scaled and unscaled length of the current frame, in seconds.
  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  // The same in full precision: what RealTime moved on by this frame.

  // Physics step length; 0 stops physics stepping.
  float FixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float step) { fixedDeltaTime_ = step < 0 ? 0 : step; }

  // The longest real frame that counts; a longer stall (an ad, a return from the
  // background) is cut to this. Real time adds up the cut lengths, so real-time waits
  // and real-time tweens stay in step with each other and pick up where they were.
  float MaximumDeltaTime() const { return maximumDeltaTime_; }
  void SetMaximumDeltaTime(float cap) { maximumDeltaTime_ = cap; }

  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  int64_t FrameCount() const { return frameCount_; }

  // Starts a new frame that lasted realDelta seconds of real time.
  void BeginFrame(double realDelta) {
    realDelta_ = realDelta < maximumDeltaTime_ ? realDelta : maximumDeltaTime_;
    realTime_ += realDelta_;
    float capped = static_cast<float>(realDelta_);
    unscaledDeltaTime_ = capped;
    deltaTime_ = capped * timeScale_;
    gameTime_ += deltaTime_;
    ++frameCount_;
  }

 private:
  float timeScale_ = 1.0f;
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  float fixedDeltaTime_ = 0.02f;
  float maximumDeltaTime_ = 1.0f / 3.0f;
  double gameTime_ = 0;
  double realTime_ = 0;
  double realDelta_ = 0;
  int64_t frameCount_ = 0;
};

}  // namespace engine
