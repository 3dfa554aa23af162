#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

namespace {
void Put32(std::ofstream& out, uint32_t v) {
  char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  out.write(bytes, 4);
}
void Put16(std::ofstream& out, uint16_t v) {
  char bytes[2] = {char(v), char(v >> 8)};
  out.write(bytes, 2);
}
}  // namespace

WavWriter::WavWriter(std::filesystem::path file, int sampleRate)
    : file_(std::move(file)), sampleRate_(sampleRate) {
  out_.open(file_, std::ios::binary | std::ios::trunc);
  if (!out_) return;
  WriteHeader();
  ok_ = static_cast<bool>(out_);
}

void WavWriter::WriteHeader() {
  uint32_t dataBytes = static_cast<uint32_t>(frames_ * 4);
  out_.seekp(0);
  out_.write("RIFF", 4);
  Put32(out_, 36 + dataBytes);
  out_.write("WAVEfmt ", 8);
  Put32(out_, 16);
  Put16(out_, 1);  // integer PCM
  Put16(out_, 2);
  Put32(out_, static_cast<uint32_t>(sampleRate_));
  Put32(out_, static_cast<uint32_t>(sampleRate_ * 4));
  Put16(out_, 4);
  Put16(out_, 16);
  out_.write("data", 4);
  Put32(out_, dataBytes);
}

void WavWriter::Write(const float* stereo, int frames) {
  if (!ok_ || frames <= 0) return;
  std::vector<char> bytes(static_cast<size_t>(frames) * 4);
  for (int i = 0; i < frames * 2; ++i) {
    auto v = static_cast<int16_t>(std::lround(std::clamp(stereo[i], -1.0f, 1.0f) * 32767));
    bytes[2 * i] = char(v & 0xff);
    bytes[2 * i + 1] = char((v >> 8) & 0xff);
  }
  out_.seekp(0, std::ios::end);
  out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  frames_ += frames;
  WriteHeader();
  out_.flush();
  ok_ = static_cast<bool>(out_);
}

}  // namespace engine
