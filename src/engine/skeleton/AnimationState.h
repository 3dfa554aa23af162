#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class AnimationState;
class Object;
class Skeleton;

// One animation played on a track.
class TrackEntry {
 public:
  const Animation& GetAnimation() const { return *animation_; }
  const std::string& AnimationName() const { return animation_->name; }
  int TrackIndex() const { return track_; }

  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  // Seconds played since the entry started, counting every loop.
  float TrackTime() const { return trackTime_; }
  // Jumps without firing the events in between; those after the new time fire again.
  void SetTrackTime(float time);
  // Where the animation is now: the track time wrapped when looping, held at the end otherwise.
  float AnimationTime() const;
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Seconds left before the entry starts playing.
  float Delay() const { return delay_; }
  // Reached the end of the animation at least once.
  bool IsComplete() const { return completions_ > 0; }

 private:
  friend class AnimationState;

  const Animation* animation_ = nullptr;
  int track_ = 0;
  bool loop_ = false;
  float trackTime_ = 0;
  float timeScale_ = 1;
  float delay_ = 0;
  float startAt_ = 0;  // a queued entry takes over at this track time of the one before it
  int completions_ = 0;
  size_t nextEvent_ = 0;  // first event of the current loop not yet fired
};

struct AnimationStateEvent {
  enum class Kind { Start, Complete, End, Event };
  Kind kind;
  TrackEntry& entry;
  const Event* event;  // the named event for Kind::Event, otherwise nothing
};

// Plays animations of one skeleton data on numbered tracks (higher tracks pose
// on top of lower ones) and reports what happens on them. Update advances
// time and fires events; Apply poses a skeleton and has no side effects.
class AnimationState {
 public:
  using Listener = std::function<void(const AnimationStateEvent&)>;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data_; }
  // Switches to other data, dropping every track without events; keeps listeners.
  void SetData(std::shared_ptr<const SkeletonData> data);

  // Replaces what the track plays (and what is queued on it); nothing, with a
  // log line, for an unknown name.
  std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
  // Queues an animation after the last one on the track. A delay above 0 counts
  // from the start of that last one; 0 or less, from its end (for a looping one,
  // its next loop's end) plus the delay. On an empty track it starts after delay.
  std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop,
                                           float delay);
  void ClearTrack(int track);
  void ClearTracks();
  std::shared_ptr<TrackEntry> GetCurrent(int track) const;
  int TrackCount() const { return static_cast<int>(tracks_.size()); }

  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  void Update(float delta);
  // Bones start from the setup pose; slots keep what they show unless an animation keys them.
  void Apply(Skeleton& skeleton);

  // Listeners hear Start, Complete (each loop), End and named events. With an
  // owner, a listener falls silent once the owner is deleted.
  int AddListener(Listener listener, const Object* owner = nullptr);
  void RemoveListener(int id);

 private:
  struct Track {
    std::shared_ptr<TrackEntry> current;
    std::deque<std::shared_ptr<TrackEntry>> queue;
  };
  struct Pending {
    AnimationStateEvent::Kind kind;
    std::shared_ptr<TrackEntry> entry;
    const Event* event;
  };
  struct ListenerEntry {
    int id;
    Listener listener;
    bool owned;
    std::weak_ptr<void> owner;
  };

  std::shared_ptr<TrackEntry> NewEntry(int track, std::string_view name, bool loop);
  Track& TrackAt(int track);
  void SetCurrent(Track& track, std::shared_ptr<TrackEntry> entry);
  void EndCurrent(Track& track);
  void UpdateTrack(Track& track, float delta);
  // Moves an entry's time forward, queueing the events and loop ends it passes.
  void Advance(const std::shared_ptr<TrackEntry>& entry, float to);
  void Queue(AnimationStateEvent::Kind kind, const std::shared_ptr<TrackEntry>& entry,
             const Event* event = nullptr);
  void Drain();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  float timeScale_ = 1;
  std::vector<const Animation*> toReset_;  // ended animations whose keyed slots go back to setup
  std::deque<Pending> pending_;
  bool draining_ = false;
  std::vector<ListenerEntry> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
