/*
 * Opens a video through FFmpeg on a worker thread, decodes its video stream, scales the pictures
 * to RGBA at the requested size and queues them with their times. Run sets up the source and
 * Decode loops over packets, while Push holds the thread back once kAhead frames wait. The
 * consumer sees what is queued through WaitFor and NextTime, removes frames with Take and returns
 * their pixels through Recycle. mutex_ guards ready_, spare_, problem_ and done_, which both
 * threads touch; stopping_ and loops_ are atomics read without it.
 */
#include "engine/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/core/ThreadPriority.h"

namespace engine {

namespace {

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Case matters here: the answer picks the allowed protocols, the timeout and whether the "file:"
// prefix is added.
bool IsWebAddress(const std::string& source) {
  return source.starts_with("http://") || source.starts_with("https://");
}

// FFmpeg polls this during blocking input; a nonzero result aborts the call, so a stalled network
// read does not hold up the destructor's join.
int Interrupted(void* user) {
  return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct FormatCloser {
  void operator()(AVFormatContext* format) const { avformat_close_input(&format); }
};
struct CodecFreer {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct ScalerFreer {
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};

}  // namespace

VideoDecoder::VideoDecoder(std::string source, int width, int height, bool loop)
    : source_(std::move(source)), width_(width), height_(height), loop_(loop) {
  // Problems are reported by the player, once, in the engine's log.
  av_log_set_level(AV_LOG_QUIET);
  // Started last, since Run uses the other members at once.
  thread_ = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder() {
  stopping_ = true;
  room_.notify_all();
  thread_.join();
}

// Takes mutex_ itself, so callers must not hold it. Frames still queued are dropped, which makes
// Finished true at once, and setting done_ releases a WaitFor in progress.
void VideoDecoder::Fail(std::string why) {
  {
    std::lock_guard lock(mutex_);
    problem_ = std::move(why);
    ready_.clear();
    done_ = true;
  }
  filled_.notify_all();
}

void VideoDecoder::Run() {
  // Pictures are made ahead: the frames on the main thread come first.
  LowerThisThreadPriority();
  bool web = IsWebAddress(source_);
  AVFormatContext* raw = avformat_alloc_context();
  if (!raw) return Fail("out of memory");
  // Set before opening, because the open itself may block on the network.
  raw->interrupt_callback = {Interrupted, &stopping_};
  AVDictionary* options = nullptr;
  // Only the file itself, or the web address: never a protocol named inside the file.
  av_dict_set(&options, "protocol_whitelist", web ? "http,https,tcp,tls" : "file", 0);
  // The unit is microseconds, so a read may stall for 15 seconds before it fails.
  if (web) av_dict_set(&options, "rw_timeout", "15000000", 0);
  // The explicit prefix keeps a path with a colon, such as "a:b.mp4", from being read as a
  // protocol name.
  std::string address = web ? source_ : "file:" + source_;
  // On failure this call frees the context itself, so raw passes to the unique_ptr only after
  // success.
  int error = avformat_open_input(&raw, address.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (error < 0) return Fail("cannot open it: " + ErrorText(error));
  std::unique_ptr<AVFormatContext, FormatCloser> format(raw);
  if ((error = avformat_find_stream_info(format.get(), nullptr)) < 0)
    return Fail("cannot read its streams: " + ErrorText(error));
  const AVCodec* decoder = nullptr;
  int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  // This code is negative too, so it must be tested before the general check below.
  if (stream == AVERROR_DECODER_NOT_FOUND) return Fail("no decoder for its video");
  if (stream < 0) return Fail("it holds no video");
  std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(decoder));
  if (!codec) return Fail("out of memory");
  avcodec_parameters_to_context(codec.get(), format->streams[stream]->codecpar);
  codec->thread_count = 1;
  if ((error = avcodec_open2(codec.get(), decoder, nullptr)) < 0)
    return Fail("cannot start its decoder: " + ErrorText(error));
  // False means that Fail has already recorded the end or that the decoder is being destroyed, so
  // done_ is left alone.
  if (!Decode(format.get(), codec.get(), stream)) return;
  {
    std::lock_guard lock(mutex_);
    done_ = true;
  }
  filled_.notify_all();
}

// Returns true when the clip has run to its end, false after a failure or a stop. Each packet sent
// is followed by receive, which empties the codec before the next one.
bool VideoDecoder::Decode(AVFormatContext* format, AVCodecContext* codec, int stream) {
  std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
  if (!packet || !frame) {
    Fail("out of memory");
    return false;
  }
  std::unique_ptr<SwsContext, ScalerFreer> scaler;
  AVStream* video = format->streams[stream];
  double timeBase = av_q2d(video->time_base);
  // Streams need not begin at zero; this offset is subtracted so that times count from the clip's
  // start.
  int64_t start = video->start_time == AV_NOPTS_VALUE ? 0 : video->start_time;
  AVRational rate = av_guess_frame_rate(format, video, nullptr);
  // Gives the last picture a duration, so the next loop does not begin on top of it: 25 frames a
  // second give 0.04.
  double frameLength = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30;
  // Rounds the row size up to a multiple of 64 bytes: width 100 needs 400 bytes and gets 448.
  const int scratchStride = (width_ * 4 + 63) / 64 * 64;
  std::vector<uint8_t> scratch(static_cast<size_t>(scratchStride) * height_ + 64);
  double loopStart = 0, end = 0;
  int framesThisLoop = 0;

  // Queues each picture the codec has ready. False tells Decode to end, either after Fail or
  // because Push saw the stop.
  auto receive = [&]() -> bool {
    int error;
    while ((error = avcodec_receive_frame(codec, frame.get())) == 0) {
      int64_t pts =
          frame->best_effort_timestamp == AV_NOPTS_VALUE ? start : frame->best_effort_timestamp;
      // With a time base of 1/90000, start 9000 and pts 12600, the picture is at 0.04 in the first
      // pass and at 10.04 when loopStart is 10. Pictures stamped before the start are clamped to
      // it.
      double time = loopStart + std::max(0.0, (pts - start) * timeBase);
      end = std::max(end, time + frameLength);
      ++framesThisLoop;
      // Reuses the scaler while size and format stay the same, and otherwise frees it and makes
      // another. It takes over the old pointer, hence release before reset.
      scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height,
                                        static_cast<AVPixelFormat>(frame->format), width_, height_,
                                        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
      if (!scaler) {
        Fail("cannot convert its pictures");
        return false;
      }
      Frame out{{}, time};
      {
        std::lock_guard lock(mutex_);
        if (!spare_.empty()) {
          out.pixels = std::move(spare_.back());
          spare_.pop_back();
        }
      }
      if (out.pixels.Width() != width_ || out.pixels.Height() != height_)
        out.pixels = Image(width_, height_);
      // The scaler's vector code writes past the end of a row: it gets room to spare.
      uint8_t* planes[1] = {scratch.data()};
      int strides[1] = {scratchStride};
      sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, planes, strides);
      av_frame_unref(frame.get());
      // Copied row by row, because scratch rows can be wider than the image's.
      for (int y = 0; y < height_; ++y)
        std::memcpy(out.pixels.Data() + static_cast<size_t>(y) * width_,
                    scratch.data() + static_cast<size_t>(y) * scratchStride,
                    static_cast<size_t>(width_) * sizeof(Rgba8));
      if (!Push(std::move(out))) return false;
    }
    if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return true;
    Fail("its video is damaged: " + ErrorText(error));
    return false;
  };

  while (!stopping_) {
    int error = av_read_frame(format, packet.get());
    if (error == AVERROR_EOF) {
      // A null packet starts draining, which brings out pictures the codec was still holding back.
      avcodec_send_packet(codec, nullptr);
      if (!receive()) return false;
      // A pass without a single picture ends here even when looping, or the thread would seek and
      // read forever.
      if (!loop_ || framesThisLoop == 0) return !stopping_;
      if ((error = av_seek_frame(format, stream, start, AVSEEK_FLAG_BACKWARD)) < 0) {
        Fail("cannot go back to its start: " + ErrorText(error));
        return false;
      }
      // A drained codec accepts no packets until it is flushed.
      avcodec_flush_buffers(codec);
      // The next pass continues where the last picture ended, so times keep rising across loops.
      loopStart = end;
      framesThisLoop = 0;
      ++loops_;
      continue;
    }
    if (error < 0) {
      // A stop interrupts the read and also lands here; that is no fault of the video.
      if (!stopping_) Fail("it is damaged: " + ErrorText(error));
      return false;
    }
    bool ours = packet->stream_index == stream;
    // Packets of other streams, such as audio, are read and dropped.
    error = ours ? avcodec_send_packet(codec, packet.get()) : 0;
    av_packet_unref(packet.get());
    if (error < 0 && error != AVERROR(EAGAIN)) {
      Fail("its video is damaged: " + ErrorText(error));
      return false;
    }
    if (ours && !receive()) return false;
  }
  return false;
}

// Blocks the decoding thread while kAhead frames are waiting, which bounds memory. False means
// stopping, and the frame is discarded.
bool VideoDecoder::Push(Frame frame) {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] { return stopping_ || ready_.size() < kAhead; });
  if (stopping_) return false;
  ready_.push_back(std::move(frame));
  lock.unlock();
  filled_.notify_all();
  return true;
}

void VideoDecoder::WaitFor(double time, std::chrono::milliseconds most) {
  std::unique_lock lock(mutex_);
  // A full queue must also end the wait: the decoder is then blocked until Take makes room, so a
  // later frame could not arrive.
  filled_.wait_for(lock, most, [&] {
    return done_ || ready_.size() >= kAhead || (!ready_.empty() && ready_.back().time >= time);
  });
}

// Relies on the queue being in time order. With frames at 0.00, 0.04 and 0.08, Take(0.05) returns
// the one at 0.04, puts the pixels of 0.00 in spare_ and leaves 0.08 queued.
std::optional<VideoDecoder::Frame> VideoDecoder::Take(double time) {
  std::optional<Frame> latest;
  {
    std::lock_guard lock(mutex_);
    while (!ready_.empty() && ready_.front().time <= time) {
      if (latest) spare_.push_back(std::move(latest->pixels));
      latest = std::move(ready_.front());
      ready_.pop_front();
    }
  }
  if (latest) room_.notify_all();
  return latest;
}

std::optional<double> VideoDecoder::NextTime() {
  std::lock_guard lock(mutex_);
  if (ready_.empty()) return std::nullopt;
  return ready_.front().time;
}

void VideoDecoder::Recycle(Image pixels) {
  std::lock_guard lock(mutex_);
  // Buffers beyond kAhead are simply freed.
  if (spare_.size() < kAhead) spare_.push_back(std::move(pixels));
}

std::string VideoDecoder::Problem() const {
  std::lock_guard lock(mutex_);
  return problem_;
}

bool VideoDecoder::Finished() {
  std::lock_guard lock(mutex_);
  // done_ alone is not enough, as decoded frames may still be waiting to be shown.
  return done_ && ready_.empty();
}

}  // namespace engine
