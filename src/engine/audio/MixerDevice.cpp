/*
 * Hands mixed float stereo from the game to SDL_mixer's callback through one queue guarded by a
 * mutex. Queue appends at the back and Feed takes from the front.
 */
#include "engine/audio/MixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine {

// A quarter of a second: 24000 samples at 48000 Hz. Doubling after the division keeps the count
// even, so trimming never swaps left and right.
MixerDevice::MixerDevice(int sampleRate) : most_(static_cast<size_t>(sampleRate / 4) * 2) {
  // A little silence ahead absorbs the unevenness of frame times.
  queued_.assign(2048 * 2, 0.0f);
}

std::unique_ptr<MixerDevice> MixerDevice::Open(int sampleRate, Log& log) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.Warning(std::string("No audio: ") + SDL_GetError());
    return nullptr;
  }
  // Allowing no format changes makes SDL convert if needed, so Feed can count on float stereo.
  if (Mix_OpenAudioDevice(sampleRate, AUDIO_F32SYS, 2, 1024, nullptr, 0) != 0) {
    log.Warning(std::string("No audio: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<MixerDevice> device(new MixerDevice(sampleRate));
  Mix_HookMusic(&MixerDevice::Feed, device.get());
  return device;
}

MixerDevice::~MixerDevice() {
  // Unhooked first, because Feed uses this object's queue and mutex.
  Mix_HookMusic(nullptr, nullptr);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerDevice::Queue(const float* stereo, int frames) {
  std::lock_guard lock(mutex_);
  queued_.insert(queued_.end(), stereo, stereo + frames * 2);
  // The oldest samples go, which keeps the newest sound.
  if (queued_.size() > most_) queued_.erase(queued_.begin(), queued_.end() - most_);
}

void MixerDevice::Feed(void* self, unsigned char* stream, int bytes) {
  auto& device = *static_cast<MixerDevice*>(self);
  auto* out = reinterpret_cast<float*>(stream);
  size_t wanted = static_cast<size_t>(bytes) / sizeof(float);
  std::lock_guard lock(device.mutex_);
  size_t taken = std::min(wanted, device.queued_.size());
  std::copy_n(device.queued_.begin(), taken, out);
  device.queued_.erase(device.queued_.begin(), device.queued_.begin() + taken);
  std::memset(out + taken, 0, (wanted - taken) * sizeof(float));
}

}  // namespace engine
