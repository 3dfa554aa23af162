#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace engine {

// Writes 16-bit stereo PCM to a WAV file. The sizes in the header are brought
// up to date after every block, so the file is complete whenever it is read.
class WavWriter {
 public:
  WavWriter(std::filesystem::path file, int sampleRate);
  bool Ok() const { return ok_; }
  // Interleaved stereo from -1 to 1; louder samples are clipped.
  void Write(const float* stereo, int frames);
  int64_t FramesWritten() const { return frames_; }

 private:
  void WriteHeader();

  std::filesystem::path file_;
  std::ofstream out_;
  int sampleRate_;
  int64_t frames_ = 0;
  bool ok_ = false;
};

}  // namespace engine
