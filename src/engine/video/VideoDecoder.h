#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

struct AVCodecContext;
struct AVFormatContext;

namespace engine {

// Decodes the pictures of a video file or http(s) address on a thread of its
// own, scaled to one size, a few frames ahead of the one shown. Audio is not
// decoded. A source that cannot be played leaves a problem and no frames.
class VideoDecoder {
 public:
  struct Frame {
    Image pixels;
    double time = 0;  // seconds from the start, counting on across loops
  };

  VideoDecoder(std::string source, int width, int height, bool loop);
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // The latest frame due by time, dropping older ones; nothing when none is due.
  std::optional<Frame> Take(double time);
  // Waits, at most that long, until the frame due by time has been decoded,
  // or the source ended or failed.
  void WaitFor(double time, std::chrono::milliseconds most);
  // The time of the next frame waiting, if one is.
  std::optional<double> NextTime();
  // Hands a shown frame's pixels back for the next decode.
  void Recycle(Image pixels);
  // Why the source cannot be played, once the thread found out; empty otherwise.
  std::string Problem() const;
  // Every frame of a clip that does not loop has been taken.
  bool Finished();
  int Loops() const { return loops_; }

 private:
  static constexpr size_t kAhead = 3;

  void Run();
  bool Decode(AVFormatContext* format, AVCodecContext* codec, int stream);
  bool Push(Frame frame);
  void Fail(std::string why);

  std::string source_;
  int width_, height_;
  bool loop_;
  std::atomic<bool> stopping_{false};
  std::atomic<int> loops_{0};
  mutable std::mutex mutex_;
  std::condition_variable room_;    // a frame was taken
  std::condition_variable filled_;  // a frame came, or the end
  std::deque<Frame> ready_;
  std::vector<Image> spare_;
  std::string problem_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace engine
