/*
 * Rasterizes vector art on one or two background threads, or on the thread that asks for the
 * pixels if no worker has begun. Start queues a job for Work to pick up and Run, while Take
 * collects the result. Whoever moves state_ from Queued to Running under the job's mutex does the
 * work, so it is done once, and outside the lock.
 */
#include "engine/render/RasterJob.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#include "engine/core/ThreadPriority.h"

namespace engine {

// A few threads below the main thread's priority, so that on a machine with
// few cores the frames still come first.
class RasterWorkers {
 public:
  static RasterWorkers& Get() {
    static RasterWorkers workers;
    return workers;
  }

  // The queue holds weak pointers, so waiting in it doesn't keep a job alive.
  void Push(std::weak_ptr<RasterJob> job) {
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(std::move(job));
    }
    wake_.notify_one();
  }

 private:
  RasterWorkers() {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Leaves a core for the main thread where it can: 1 or 2 cores give one worker, 3 or more give
    // two.
    unsigned count = std::clamp(cores - 1, 1u, 2u);
    for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
  }
  ~RasterWorkers() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void Work() {
    LowerThisThreadPriority();
    while (true) {
      std::weak_ptr<RasterJob> next;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Jobs still queued are left undone; Take can still make their pixels itself.
        if (stopping_) return;
        next = std::move(queue_.front());
        queue_.pop_front();
      }
      // A sprite dropped before its turn needs no pixels.
      if (std::shared_ptr<RasterJob> job = next.lock()) job->Run();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::weak_ptr<RasterJob>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

std::shared_ptr<RasterJob> RasterJob::Start(std::shared_ptr<const VectorArt> art, float scale) {
  std::shared_ptr<RasterJob> job = Later(std::move(art), scale);
  RasterWorkers::Get().Push(job);
  return job;
}

std::shared_ptr<RasterJob> RasterJob::Later(std::shared_ptr<const VectorArt> art, float scale) {
  return std::shared_ptr<RasterJob>(new RasterJob(std::move(art), scale));
}

bool RasterJob::Ready() {
  std::lock_guard lock(mutex_);
  return state_ == State::Done;
}

void RasterJob::Run() {
  {
    std::lock_guard lock(mutex_);
    // Take got here first and is making the pixels on its own thread.
    if (state_ != State::Queued) return;
    state_ = State::Running;
  }
  Image pixels = Rasterize(*art_, scale_);
  {
    std::lock_guard lock(mutex_);
    pixels_ = std::move(pixels);
    art_.reset();
    state_ = State::Done;
  }
  done_.notify_all();
}

Image RasterJob::Take() {
  std::unique_lock lock(mutex_);
  // Taking over leaves state_ at Running, so Ready stays false and a second Take would wait
  // forever.
  if (state_ == State::Queued) {
    state_ = State::Running;
    lock.unlock();
    // Needs no lock: a worker that finds the state Running returns without touching art_.
    Image pixels = Rasterize(*art_, scale_);
    art_.reset();
    return pixels;
  }
  done_.wait(lock, [this] { return state_ == State::Done; });
  return std::move(pixels_);
}

}  // namespace engine
