#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

// Made music kept in the data folder, so that only the first run pays for
// synthesising it. A file carries the key of the description and renderer it
// was made from; one that does not match, or is cut short, is made again.
// Kept samples are mapped, not read: they cost no heap and load at once.
class ClipCache {
 public:
  // Samples of one kept clip, mapped read-only for as long as this lives.
  class Mapped {
   public:
    ~Mapped();
    Mapped(const Mapped&) = delete;
    Mapped& operator=(const Mapped&) = delete;
    std::span<const int16_t> Samples() const { return samples_; }

   private:
    friend class ClipCache;
    Mapped(void* base, size_t size, std::span<const int16_t> samples)
        : base_(base), size_(size), samples_(samples) {}
    void* base_;
    size_t size_;
    std::span<const int16_t> samples_;
  };

  // Kept under folder/sounds.
  explicit ClipCache(const std::filesystem::path& folder);

  // Changes whenever the description or the way it is rendered changes.
  static uint64_t KeyOf(std::string_view description, int sampleRate);

  // The kept samples of the clip, or nothing when none match.
  std::unique_ptr<Mapped> Open(std::string_view name, uint64_t key, int64_t frames) const;
  // Keeps samples for the next run, replacing older versions of the clip;
  // false with a reason when the file cannot be written.
  bool Store(std::string_view name, uint64_t key, std::span<const int16_t> samples,
             std::string& error) const;

  std::filesystem::path FileOf(std::string_view name, uint64_t key) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
