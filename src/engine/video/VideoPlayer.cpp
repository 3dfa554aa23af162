/*
 * Drives a VideoDecoder from the component's update and puts the picture due into the target
 * texture. Play creates the decoder, OnUpdate advances clock_ by unscaled time and takes the frame
 * for it, and Stop destroys the decoder together with its thread. When a clip ends by itself,
 * playing_ goes false but the decoder stays until the next Play or Stop.
 */
#include "engine/video/VideoPlayer.h"

#include <cstring>

#include "engine/core/Engine.h"
#include "engine/video/VideoDecoder.h"

namespace engine {

namespace {
ComponentRegistration<VideoPlayer> registration("VideoPlayer");

constexpr std::chrono::milliseconds kHeadlessWait{500};
}  // namespace

// Defined here because the unique_ptr needs the complete VideoDecoder, which the header only
// declares.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Describe(FieldList<VideoPlayer>& f) {
  f.Field("url", &VideoPlayer::url_)
      .Field("isLooping", &VideoPlayer::isLooping)
      .Field("targetTexture", &VideoPlayer::targetTexture);
}

void VideoPlayer::SetUrl(std::string url) {
  // Setting the same address again does not interrupt playback.
  if (url == url_) return;
  Stop();
  url_ = std::move(url);
}

void VideoPlayer::Play() {
  if (playing_) return;
  if (url_.empty() || !targetTexture) {
    LogWarning("VideoPlayer on " + Component::Describe() + " has no " +
               (url_.empty() ? "source" : "target texture") + "; nothing plays");
    return;
  }
  // Size and looping are fixed here; changing isLooping later has no effect until the next Play.
  decoder_ = std::make_unique<VideoDecoder>(url_, targetTexture->Width(), targetTexture->Height(),
                                            isLooping);
  playing_ = true;
  clock_ = -1;
  frames_ = 0;
}

// Waits for the decoding thread to end. LoopCount falls back to 0, while FrameCount keeps its
// value until Play.
void VideoPlayer::Stop() {
  decoder_.reset();
  playing_ = false;
}

int VideoPlayer::LoopCount() const {
  return decoder_ ? decoder_->Loops() : 0;
}

void VideoPlayer::OnUpdate() {
  if (!playing_) return;
  if (std::string problem = decoder_->Problem(); !problem.empty()) {
    LogError("Video " + url_ + " cannot be played: " + problem);
    Stop();
    return;
  }
  // A headless run's frames outrun the real clock: they wait for the picture
  // due, so that screenshots show what a player would see.
  bool headless = GetEngine().Headless();
  if (clock_ < 0) {
    // The clock starts with the first picture, however long opening took.
    if (headless) decoder_->WaitFor(0, kHeadlessWait);
    std::optional<double> first = decoder_->NextTime();
    if (!first) return;
    // Starting at the first picture's own time makes it due at once in the Take below.
    clock_ = *first;
  } else {
    clock_ += GetEngine().GetTime().UnscaledDeltaTime();
    if (headless) decoder_->WaitFor(clock_, kHeadlessWait);
  }
  // After a slow frame several pictures may be due; the latest is shown and the others are
  // skipped.
  std::optional<VideoDecoder::Frame> frame = decoder_->Take(clock_);
  if (frame && targetTexture) {
    // The texture can be exchanged or resized during playback. On a mismatch it takes over the
    // decoded image whole; otherwise the pixels are copied and the buffer goes back to the
    // decoder.
    if (targetTexture->Pixels().Width() != frame->pixels.Width() ||
        targetTexture->Pixels().Height() != frame->pixels.Height()) {
      targetTexture->ReplacePixels(std::move(frame->pixels));
    } else {
      Image& pixels = targetTexture->EditPixels();
      std::memcpy(pixels.Data(), frame->pixels.Data(),
                  static_cast<size_t>(pixels.Width()) * pixels.Height() * sizeof(Rgba8));
      decoder_->Recycle(std::move(frame->pixels));
    }
    ++frames_;
  }
  if (decoder_->Finished()) playing_ = false;
}

}  // namespace engine
