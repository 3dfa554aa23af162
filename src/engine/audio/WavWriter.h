#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

// Writes 16-bit stereo PCM to a WAV file. The sizes in the header are brought
// up to date after every block, so the file is complete whenever it is read.
// A RIFF header counts bytes in 32 bits: at that limit the writer stops with an
// error instead of writing a header that lies, and the file stays valid.
class WavWriter {
 public:
  static constexpr int64_t kHeaderBytes = 44;
  static constexpr int64_t kMaxDataBytes = (0xffffffffLL - (kHeaderBytes - 8)) / 4 * 4;

  // maxDataBytes lets a test reach the limit without writing gigabytes.
  WavWriter(std::filesystem::path file, int sampleRate, int64_t maxDataBytes = kMaxDataBytes);
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False once anything failed; Error() says what.
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }
  // Interleaved stereo from -1 to 1; louder samples are clipped.
  void Write(const float* stereo, int frames);
  int64_t FramesWritten() const { return frames_; }
  // Flushes and closes the file; false (with Error()) when the data did not all reach it.
  bool Close();

 private:
  void WriteHeader();
  void Fail(const std::string& what);

  std::filesystem::path file_;
  std::FILE* out_ = nullptr;
  int sampleRate_;
  int64_t maxFrames_;
  int64_t frames_ = 0;
  std::string error_;
};

}  // namespace engine
