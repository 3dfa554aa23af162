#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/ComponentRegistry.h"

namespace engine {

class VideoDecoder;

// Plays the pictures of a video from a file or an http(s) address into its
// target texture, in step with the game's real clock, so it keeps playing
// while game time is frozen. Decoding runs on a thread of its own; the frame
// only copies the picture that is due. The sound of a video is not played. A
// source that cannot be played is logged once and leaves the texture as it was.
class VideoPlayer : public Component {
 public:
  VideoPlayer();
  ~VideoPlayer() override;

  bool isLooping = false;
  std::shared_ptr<RenderTexture> targetTexture;

  const std::string& Url() const { return url_; }
  // A new source stops what plays.
  void SetUrl(std::string url);

  void Play();
  void Stop();
  bool IsPlaying() const { return playing_; }
  // Pictures shown since Play, and how many times the clip started over.
  long FrameCount() const { return frames_; }
  int LoopCount() const;

  static void Describe(FieldList<VideoPlayer>& f);

 protected:
  void OnUpdate() override;
  void OnHide() override { Stop(); }

 private:
  std::string url_;
  std::unique_ptr<VideoDecoder> decoder_;
  bool playing_ = false;
  double clock_ = -1;  // the clip's time now; below 0 until its first picture
  long frames_ = 0;
};

}  // namespace engine
