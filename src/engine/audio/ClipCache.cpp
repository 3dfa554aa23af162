/*
 * Keeps rendered 16-bit stereo samples on disk and hands them back as read-only mappings. The key
 * from KeyOf goes into both the file name and the header. Open accepts a file only when its size,
 * magic, key and frame count all agree, and otherwise returns nothing, so the caller can render
 * again and call Store. Store puts the new file in place before it deletes the ones with other
 * keys.
 */
#include "engine/audio/ClipCache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {

namespace {
// Bump when the synthesiser's output changes for the same description.
constexpr uint64_t kRendererVersion = 1;
constexpr std::array<char, 8> kMagic = {'F', 'W', 'P', 'C', 'M', '\1', '\0', '\0'};

struct Header {
  std::array<char, 8> magic;
  uint64_t key;
  uint64_t frames;
};
// The samples start right behind the header, so a change of its size would move them in files
// already kept.
static_assert(sizeof(Header) == 24);

std::string Prefix(std::string_view name) {
  std::string prefix(name);
  // A name such as "music/theme" must stay one file inside the folder, so it becomes
  // "music_theme-".
  for (char& c : prefix)
    if (c == '/' || c == '\\') c = '_';
  return prefix + "-";
}
}  // namespace

// Spans obtained from Samples point into this mapping and must not be used after it is gone.
ClipCache::Mapped::~Mapped() { munmap(base_, size_); }

ClipCache::ClipCache(const std::filesystem::path& folder) : folder_(folder / "sounds") {}

uint64_t ClipCache::KeyOf(std::string_view description, int sampleRate) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  auto mix = [&hash](unsigned char byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (char c : description) mix(static_cast<unsigned char>(c));
  // The numbers are mixed in low byte first, so the key does not depend on the machine's byte
  // order.
  for (uint64_t v : {kRendererVersion, static_cast<uint64_t>(sampleRate)})
    for (int i = 0; i < 8; ++i) mix(static_cast<unsigned char>(v >> (8 * i)));
  return hash;
}

std::filesystem::path ClipCache::FileOf(std::string_view name, uint64_t key) const {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  return folder_ / (Prefix(name) + hex + ".pcm");
}

std::unique_ptr<ClipCache::Mapped> ClipCache::Open(std::string_view name, uint64_t key,
                                                   int64_t frames) const {
  int fd = ::open(FileOf(name, key).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // Two samples of two bytes per frame: 48000 frames make 24 + 192000 = 192024 bytes.
  const size_t size = sizeof(Header) + static_cast<size_t>(frames) * 2 * sizeof(int16_t);
  struct stat info {};
  void* base = MAP_FAILED;
  // The size is compared before mapping, since reading mapped pages beyond the end of a short file
  // would kill the process. The mapping outlives the descriptor closed below.
  if (fstat(fd, &info) == 0 && static_cast<size_t>(info.st_size) == size)
    base = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (base == MAP_FAILED) return nullptr;
  Header header;
  std::memcpy(&header, base, sizeof header);
  if (header.magic != kMagic || header.key != key || header.frames != static_cast<uint64_t>(frames)) {
    munmap(base, size);
    return nullptr;
  }
  auto* samples = reinterpret_cast<const int16_t*>(static_cast<const char*>(base) + sizeof(Header));
  return std::unique_ptr<Mapped>(
      new Mapped(base, size, {samples, static_cast<size_t>(frames) * 2}));
}

bool ClipCache::Store(std::string_view name, uint64_t key, std::span<const int16_t> samples,
                      std::string& error) const {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  if (ec) {
    error = "cannot make " + folder_.string() + ": " + ec.message();
    return false;
  }
  const std::filesystem::path file = FileOf(name, key);
  // Written aside and renamed, so that a crash never leaves a file that looks kept.
  std::filesystem::path partial = file;
  partial += ".part" + std::to_string(getpid());
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    Header header{kMagic, key, samples.size() / 2};
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size_bytes()));
    // Closing flushes the buffer, so the test below also sees errors that appear only then.
    out.close();
    if (!out) {
      error = "cannot write " + partial.string();
      std::filesystem::remove(partial, ec);
      return false;
    }
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) {
    error = "cannot write " + file.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  // Older versions of the clip are never read again.
  const std::string prefix = Prefix(name);
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    std::string other = entry.path().filename().string();
    // The key is a fixed 16 digits, so equal length means the same clip: the prefix "a-" also fits
    // files of a clip named "a-b", but those names are longer.
    if (other.starts_with(prefix) && other.ends_with(".pcm") && entry.path() != file &&
        other.size() == file.filename().string().size())
      std::filesystem::remove(entry.path(), ec);
  }
  return true;
}

}  // namespace engine
