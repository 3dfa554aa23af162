#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Sprite;
class Texture;

// Bounds the pixels that vector sprites hold once drawn into textures (on the
// CPU until uploaded, then on the GPU). Past the budget, at the end of a frame,
// the sprites drawn longest ago let theirs go, least recently drawn first;
// nothing drawn in the last two frames is let go, nor a texture someone else
// also holds. A sprite let go is drawn again when next shown.
class RasterCache {
 public:
  static constexpr size_t kLeastBudget = size_t{8} << 20;

  static RasterCache& Get();

  // Budget for a screen of that many pixels: eight screens' worth.
  static size_t BudgetFor(int screenWidth, int screenHeight);
  void SetBudget(size_t bytes);
  size_t Budget() const;
  // Bytes the sprites' textures hold now.
  size_t Bytes() const;
  // Ends a shown frame: lets go of what the budget has no room for.
  void EndFrame();
  // Gives the pixels workers have made to their sprites' textures (sharper ones
  // replacing the old), up to about that many bytes, and returns those textures:
  // uploaded now, they need no copy on the CPU nor an upload in the frame that
  // first draws them. Call it once a frame's drawing is done.
  std::vector<const Texture*> SettleMade(size_t most);

 private:
  friend class Sprite;
  struct Entry {
    uint64_t drawn = 0;
    size_t bytes = 0;
  };
  void Remove(Sprite* sprite);
  // Counts as drawn now; the first call adds the sprite.
  void Drawn(Sprite* sprite);
  void Holds(Sprite* sprite, size_t bytes);
  void Making(Sprite* sprite);

  mutable std::mutex mutex_;
  std::unordered_map<Sprite*, Entry> entries_;
  std::unordered_set<Sprite*> making_;  // on a worker
  uint64_t frame_ = 2;
  size_t bytes_ = 0;
  size_t budget_ = kLeastBudget * 2;
};

}  // namespace engine
