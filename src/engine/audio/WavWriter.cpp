/*
 * Converts float stereo to 16-bit samples and appends them to a WAV file, rewriting the header
 * after each block. The constructor already writes a header for zero frames. The first failure is
 * kept in error_, and from then on Write does nothing.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace engine {

namespace {
// Shifting out the low byte first gives the little-endian order WAV needs on any machine.
void Put32(char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>(v >> (8 * i));
}
void Put16(char* at, uint16_t v) {
  at[0] = static_cast<char>(v);
  at[1] = static_cast<char>(v >> 8);
}
constexpr int kBytesPerFrame = 4;
}  // namespace

WavWriter::WavWriter(std::filesystem::path file, int sampleRate, int64_t maxDataBytes)
    : file_(std::move(file)),
      sampleRate_(sampleRate),
      maxFrames_(std::clamp<int64_t>(maxDataBytes, 0, kMaxDataBytes) / kBytesPerFrame) {
  out_ = std::fopen(file_.c_str(), "wb");
  if (!out_) {
    Fail("cannot open");
    return;
  }
  WriteHeader();
}

WavWriter::~WavWriter() {
  if (out_) std::fclose(out_);
}

// Callers clear errno before the calls they check, or an old, unrelated reason would end up in the
// message.
void WavWriter::Fail(const std::string& what) {
  if (!error_.empty()) return;
  error_ = file_.string() + ": " + what;
  if (errno != 0) error_ += std::string(" (") + std::strerror(errno) + ")";
}

void WavWriter::WriteHeader() {
  auto dataBytes = static_cast<uint32_t>(frames_ * kBytesPerFrame);
  char header[kHeaderBytes];
  std::memcpy(header, "RIFF", 4);
  // This size leaves out its own first 8 bytes: 1000 frames give 36 + 4000 = 4036.
  Put32(header + 4, static_cast<uint32_t>(kHeaderBytes - 8) + dataBytes);
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);
  Put16(header + 20, 1);  // integer PCM
  Put16(header + 22, 2);
  Put32(header + 24, static_cast<uint32_t>(sampleRate_));
  Put32(header + 28, static_cast<uint32_t>(sampleRate_ * kBytesPerFrame));
  Put16(header + 32, kBytesPerFrame);
  Put16(header + 34, 16);
  std::memcpy(header + 36, "data", 4);
  Put32(header + 40, dataBytes);
  errno = 0;
  if (std::fseek(out_, 0, SEEK_SET) != 0 ||
      std::fwrite(header, 1, sizeof header, out_) != sizeof header)
    Fail("cannot write the header");
}

void WavWriter::Write(const float* stereo, int frames) {
  if (!Ok() || frames <= 0) return;
  int64_t room = maxFrames_ - frames_;
  bool full = frames > room;
  // The part that still fits is written before the error is set: with room for 100 frames and 90
  // written, a block of 20 adds 10.
  if (full) frames = static_cast<int>(room);
  std::vector<char> bytes(static_cast<size_t>(frames) * kBytesPerFrame);
  for (int i = 0; i < frames * 2; ++i) {
    auto v = static_cast<int16_t>(std::lround(std::clamp(stereo[i], -1.0f, 1.0f) * 32767));
    bytes[2 * i] = char(v & 0xff);
    bytes[2 * i + 1] = char((v >> 8) & 0xff);
  }
  errno = 0;
  // WriteHeader leaves the file position just behind the header, so each block has to seek to the
  // end again.
  if (std::fseek(out_, 0, SEEK_END) != 0 ||
      std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size()) {
    Fail("cannot write");
    return;
  }
  // Counted only after a full write, so the header does not announce samples that failed to
  // arrive.
  frames_ += frames;
  WriteHeader();
  errno = 0;
  if (Ok() && std::fflush(out_) != 0) Fail("cannot write");
  if (full) {
    errno = 0;
    Fail("a WAV file holds at most " + std::to_string(maxFrames_ * kBytesPerFrame) +
         " bytes of sound; the recording stops there");
  }
}

bool WavWriter::Close() {
  if (!out_) return Ok();
  errno = 0;
  if (std::fclose(out_) != 0) Fail("cannot write");
  // Cleared even after a failure, since a stream may not be used or closed again after fclose.
  out_ = nullptr;
  return Ok();
}

}  // namespace engine
