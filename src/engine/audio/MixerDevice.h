#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "engine/core/Log.h"

namespace engine {

// The sound card through SDL2_mixer. The game mixes on its own thread, frame
// by frame; the device's thread takes what is queued and plays silence when
// the queue runs dry.
class MixerDevice {
 public:
  // Nothing (after a log line) when no device can be opened.
  static std::unique_ptr<MixerDevice> Open(int sampleRate, Log& log);
  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  void Queue(const float* stereo, int frames);

 private:
  MixerDevice(int sampleRate);
  static void Feed(void* self, unsigned char* stream, int bytes);

  std::mutex mutex_;
  std::deque<float> queued_;
  size_t most_;  // samples kept at most, so that a stall does not build up delay
};

}  // namespace engine
