#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include "engine/render/Image.h"
#include "engine/render/VectorArt.h"

namespace engine {

// Vector art turned into pixels on a background thread from the moment it is
// loaded, so that the frame that first draws it does not pay for it. Whoever
// needs the pixels before a worker has started takes the work over; one that
// comes while a worker is at it waits for that worker.
class RasterJob {
 public:
  static std::shared_ptr<RasterJob> Start(VectorArt art);

  // The pixels; the job gives them away, so call it once.
  Image Take();

 private:
  enum class State { Queued, Running, Done };
  explicit RasterJob(VectorArt art) : art_(std::move(art)) {}
  void Run();  // on a worker
  friend class RasterWorkers;

  std::mutex mutex_;
  std::condition_variable done_;
  State state_ = State::Queued;
  VectorArt art_;
  Image pixels_;
};

}  // namespace engine
