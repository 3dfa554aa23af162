/*
 * Counts the bytes of each sprite's texture and, when a frame ends over budget, asks the sprites
 * drawn longest ago to give theirs up. Sprites report through Drawn, Holds, Making and Remove, and
 * one mutex guards all the counts.
 */
#include "engine/render/RasterCache.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

RasterCache& RasterCache::Get() {
  static RasterCache cache;
  return cache;
}

size_t RasterCache::BudgetFor(int screenWidth, int screenHeight) {
  // At 1920 by 1080 a screen is 8,294,400 bytes, so the budget is 66,355,200; tiny screens get
  // kLeastBudget.
  size_t screen = static_cast<size_t>(std::max(screenWidth, 1)) * std::max(screenHeight, 1) * 4;
  return std::max(kLeastBudget, screen * 8);
}

void RasterCache::SetBudget(size_t bytes) {
  std::lock_guard lock(mutex_);
  budget_ = bytes;
}

size_t RasterCache::Budget() const {
  std::lock_guard lock(mutex_);
  return budget_;
}

size_t RasterCache::Bytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

void RasterCache::Remove(Sprite* sprite) {
  std::lock_guard lock(mutex_);
  if (auto it = entries_.find(sprite); it != entries_.end()) {
    bytes_ -= it->second.bytes;
    entries_.erase(it);
  }
  making_.erase(sprite);
}

void RasterCache::Making(Sprite* sprite) {
  std::lock_guard lock(mutex_);
  making_.insert(sprite);
}

std::vector<const Texture*> RasterCache::SettleMade(size_t most) {
  std::vector<Sprite*> making;
  {
    // Copied so that the lock is free while sprites are called: the mutex isn't recursive, and
    // Holds takes it too.
    std::lock_guard lock(mutex_);
    making.assign(making_.begin(), making_.end());
  }
  std::vector<const Texture*> settled;
  size_t bytes = 0;
  for (Sprite* sprite : making) {
    // Checked before each sprite, so the last texture may go past the limit.
    if (bytes >= most) break;
    if (const Texture* texture = sprite->SettleMade()) {
      settled.push_back(texture);
      bytes += texture->Bytes();
    }
  }
  return settled;
}

void RasterCache::Drawn(Sprite* sprite) {
  std::lock_guard lock(mutex_);
  entries_[sprite].drawn = frame_;
}

void RasterCache::Holds(Sprite* sprite, size_t bytes) {
  std::lock_guard lock(mutex_);
  Entry& entry = entries_[sprite];
  // Replaces the sprite's old share: a total of 100 with 40 swapped for 60 becomes 120.
  bytes_ = bytes_ - entry.bytes + bytes;
  entry.bytes = bytes;
  making_.erase(sprite);
}

void RasterCache::EndFrame() {
  std::lock_guard lock(mutex_);
  ++frame_;
  if (bytes_ <= budget_) return;
  std::vector<std::pair<uint64_t, Sprite*>> oldest;
  // A sprite drawn in frame 10 can go once frame_ reaches 13.
  for (const auto& [sprite, entry] : entries_)
    if (entry.bytes > 0 && entry.drawn + 2 < frame_) oldest.emplace_back(entry.drawn, sprite);
  std::sort(oldest.begin(), oldest.end());
  for (const auto& [drawn, sprite] : oldest) {
    if (bytes_ <= budget_) break;
    // Runs with mutex_ held, so LetRasterGo must not call back into a method that locks it. A
    // refusal leaves the bytes counted.
    if (!sprite->LetRasterGo()) continue;
    Entry& entry = entries_[sprite];
    bytes_ -= entry.bytes;
    entry.bytes = 0;
  }
}

}  // namespace engine
