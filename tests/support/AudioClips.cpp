/*
 * Decodes a WAV file strictly: a 44-byte header of 16-bit stereo PCM, then samples to the end of
 * the file, and an empty vector for anything else.
 */
#include "support/AudioClips.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace test {

std::vector<float> ReadWav(const std::filesystem::path& file, int* sampleRate) {
  std::ifstream in(file, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
  auto u32 = [&](size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
  };
  // The length comes first, because the memcmp calls and u32 read bytes without a bounds check.
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVEfmt ", 8) != 0 ||
      std::memcmp(bytes.data() + 36, "data", 4))
    return {};
  if ((u32(20) & 0xffff) != 1 || (u32(20) >> 16) != 2 || (u32(32) >> 16) != 16) return {};
  if (u32(40) != bytes.size() - 44 || u32(4) != bytes.size() - 8) return {};
  if (sampleRate) *sampleRate = static_cast<int>(u32(24));
  std::vector<float> samples((bytes.size() - 44) / 2);
  // Left and right stay interleaved. Bytes 00 80 give -32768 and so -1; FF 7F give 32767, just
  // under 1.
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<int16_t>(bytes[44 + 2 * i] | bytes[45 + 2 * i] << 8) / 32768.0f;
  return samples;
}

}  // namespace test
