#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/render/Image.h"
#include "engine/render/VectorArt.h"

namespace engine {

// Vector art turned into pixels at a scale on a background thread, so that
// the frame that first draws it does not pay for it. Whoever needs the pixels
// before a worker has started takes the work over; one that comes while a
// worker is at it waits for that worker.
class RasterJob {
 public:
  // Queued for the workers.
  static std::shared_ptr<RasterJob> Start(std::shared_ptr<const VectorArt> art, float scale);
  // Left to whoever takes the pixels.
  static std::shared_ptr<RasterJob> Later(std::shared_ptr<const VectorArt> art, float scale);

  float Scale() const { return scale_; }
  // A worker has made the pixels: taking them will not wait.
  bool Ready();
  // The pixels; the job gives them away, so call it once.
  Image Take();

 private:
  enum class State { Queued, Running, Done };
  RasterJob(std::shared_ptr<const VectorArt> art, float scale)
      : art_(std::move(art)), scale_(scale) {}
  void Run();  // on a worker
  friend class RasterWorkers;

  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Queued;
  std::shared_ptr<const VectorArt> art_;
  float scale_;
  Image pixels_;
};

}  // namespace engine
