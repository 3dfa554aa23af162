/*
 * Plays animations on tracks and tells listeners what happened. Changes to tracks and steps in
 * time only append to pending_; Drain then calls the listeners once the tracks are consistent
 * again, so a listener may itself set or clear animations. Apply is separate: it reads the current
 * entries and writes them to a skeleton, together with the slot resets that ended animations have
 * left in toReset_. Entries point into the skeleton data without owning it, so they are usable
 * only while that data lives.
 */
#include "engine/skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/skeleton/Skeleton.h"

namespace engine {

namespace {
// A huge step over a very short looping animation would otherwise flood the
// listeners with completions; past this many the rest are skipped.
constexpr int kMaxLoopsPerUpdate = 100;
// TrackAt grows the vector up to the index asked for, so this also bounds its size; valid tracks
// are 0 to 63.
constexpr int kMaxTracks = 64;
}  // namespace

// With a duration of 2, track time 5 gives 1 when looping and 2 when not. A looping entry at an
// exact multiple gives 0.
float TrackEntry::AnimationTime() const {
  float duration = animation_->duration;
  if (duration <= 0) return 0;
  if (loop_) return std::fmod(trackTime_, duration);
  return std::min(trackTime_, duration);
}

// Rebuilds completions_ and nextEvent_ to match the new time, since Advance continues from them.
// Looping over a duration of 2, time 5 gives 2 completions and a local time of 1, and the next
// event is the first at 1 or later. An entry that does not loop and is put at its end counts as
// complete, so Advance sends no Complete for it.
void TrackEntry::SetTrackTime(float time) {
  trackTime_ = time > 0 ? time : 0;
  float duration = animation_->duration;
  completions_ = duration <= 0 || trackTime_ < duration
                     ? 0
                     : (loop_ ? static_cast<int>(std::floor(trackTime_ / duration)) : 1);
  float local = trackTime_ - static_cast<float>(loop_ ? completions_ : 0) * duration;
  const auto& events = animation_->events;
  nextEvent_ = 0;
  while (nextEvent_ < events.size() && events[nextEvent_].time < local) ++nextEvent_;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  // Tracks, resets and pending events all hold pointers into the old data, so they must go
  // together with it.
  tracks_.clear();
  toReset_.clear();
  pending_.clear();
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int track, std::string_view name, bool loop) {
  if (track < 0 || track >= kMaxTracks) {
    LogError("Animation track out of range: " + std::to_string(track));
    return nullptr;
  }
  const Animation* animation = data_->FindAnimation(name);
  if (!animation) {
    LogError("Animation not found in skeleton " + data_->Name() + ": " + std::string(name));
    return nullptr;
  }
  auto entry = std::make_shared<TrackEntry>();
  entry->animation_ = animation;
  entry->track_ = track;
  entry->loop_ = loop;
  return entry;
}

// Growing the vector invalidates earlier Track references. The index must have passed the range
// check in NewEntry.
AnimationState::Track& AnimationState::TrackAt(int track) {
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
  return tracks_[track];
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name,
                                                         bool loop) {
  // Made first, so that a bad name or track leaves what is playing untouched.
  auto entry = NewEntry(track, name, loop);
  if (!entry) return nullptr;
  Track& t = TrackAt(track);
  t.queue.clear();
  // End of the old entry is queued before Start of the new one, and listeners hear them in that
  // order.
  EndCurrent(t);
  SetCurrent(t, entry);
  Drain();
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name,
                                                         bool loop, float delay) {
  auto entry = NewEntry(track, name, loop);
  if (!entry) return nullptr;
  Track& t = TrackAt(track);
  const TrackEntry* last = t.queue.empty() ? t.current.get() : t.queue.back().get();
  if (!last) {
    // Start is sent at once even with a delay; the delay only holds back time and posing.
    entry->delay_ = std::max(delay, 0.0f);
    SetCurrent(t, entry);
    Drain();
    return entry;
  }
  if (delay > 0) {
    entry->startAt_ = delay;
  } else {
    float duration = last->animation_->duration;
    float end = duration;
    // Only the current entry can be several loops in; a queued one counts from its first loop. For
    // a loop of 2 s at track time 3, the end is 4, and a delay of -0.5 makes the switch at 3.5.
    if (last == t.current.get() && last->loop_ && duration > 0)
      end = (std::floor(last->trackTime_ / duration) + 1) * duration;
    entry->startAt_ = std::max(end + delay, 0.0f);
  }
  t.queue.push_back(entry);
  return entry;
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || track >= TrackCount()) return;
  tracks_[track].queue.clear();
  EndCurrent(tracks_[track]);
  Drain();
}

void AnimationState::ClearTracks() {
  for (auto& track : tracks_) {
    track.queue.clear();
    EndCurrent(track);
  }
  Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
  if (track < 0 || track >= TrackCount()) return nullptr;
  return tracks_[track].current;
}

void AnimationState::SetCurrent(Track& track, std::shared_ptr<TrackEntry> entry) {
  track.current = std::move(entry);
  Queue(AnimationStateEvent::Kind::Start, track.current);
}

void AnimationState::EndCurrent(Track& track) {
  if (!track.current) return;
  // The slots are put back at the next Apply, because no skeleton is at hand here.
  toReset_.push_back(track.current->animation_);
  Queue(AnimationStateEvent::Kind::End, track.current);
  track.current = nullptr;
}

void AnimationState::Update(float delta) {
  delta *= timeScale_;
  if (!(delta >= 0)) delta = 0;  // also catches NaN
  // Listeners must not run inside this loop: one that starts a new track could resize tracks_
  // under it. They wait for Drain.
  for (auto& track : tracks_) UpdateTrack(track, delta);
  Drain();
}

// Spends delta on the current entry and hands what is left to the next, so one long step can pass
// through several queued entries without losing time.
void AnimationState::UpdateTrack(Track& track, float delta) {
  while (track.current) {
    std::shared_ptr<TrackEntry> entry = track.current;
    if (entry->delay_ > 0) {
      if (delta < entry->delay_) {
        entry->delay_ -= delta;
        return;
      }
      delta -= entry->delay_;
      entry->delay_ = 0;
    }
    float target = entry->trackTime_ + delta * entry->timeScale_;
    if (track.queue.empty() || target < track.queue.front()->startAt_) {
      Advance(entry, target);
      return;
    }
    // The next entry takes over part way through this step and gets the rest of it.
    std::shared_ptr<TrackEntry> next = track.queue.front();
    track.queue.pop_front();
    // The entry may already be past the switch time, for example after SetTrackTime; its time must
    // not run backward.
    float switchAt = std::max(next->startAt_, entry->trackTime_);
    // Converts track time back to step time. At track time 1 with scale 2, a switch at 2 uses 0.5
    // of a step of 1, and the next entry gets the other 0.5. A paused entry uses nothing.
    float used = entry->timeScale_ > 0 ? (switchAt - entry->trackTime_) / entry->timeScale_ : 0;
    Advance(entry, switchAt);
    EndCurrent(track);
    SetCurrent(track, next);
    delta = std::max(delta - used, 0.0f);
  }
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& entry, float to) {
  TrackEntry& e = *entry;
  const Animation& animation = *e.animation_;
  const auto& events = animation.events;
  float duration = animation.duration;
  // Inclusive only at the end of the animation, so an event exactly there fires before Complete.
  // Elsewhere an event at the exact time waits for the next move.
  auto fireUntil = [&](float local, bool inclusive) {
    while (e.nextEvent_ < events.size() &&
           (events[e.nextEvent_].time < local || (inclusive && events[e.nextEvent_].time <= local)))
      Queue(AnimationStateEvent::Kind::Event, entry, &events[e.nextEvent_++]);
  };
  bool moved = to > e.trackTime_;
  e.trackTime_ = to;
  if (!moved) return;
  // Handled apart even when looping, because the loop below ends only once the local time is less
  // than the duration. It completes once, on the first move.
  if (duration <= 0) {
    if (e.completions_ > 0) return;
    fireUntil(0, true);
    e.completions_ = 1;
    Queue(AnimationStateEvent::Kind::Complete, entry);
    return;
  }
  if (!e.loop_) {
    if (e.completions_ > 0) return;
    fireUntil(std::min(to, duration), to >= duration);
    if (to >= duration) {
      e.completions_ = 1;
      Queue(AnimationStateEvent::Kind::Complete, entry);
    }
    return;
  }
  // Each pass closes one loop. With a duration of 1, moving from 0.5 to 2.25 sends the remaining
  // events and Complete, then a full loop and Complete, then the events before 0.25.
  for (int loops = 0;; ++loops) {
    float local = to - static_cast<float>(e.completions_) * duration;
    if (local < duration) {
      fireUntil(local, false);
      return;
    }
    if (loops == kMaxLoopsPerUpdate) {
      // Jumps to the last, partial loop, whose events still fire.
      e.completions_ = static_cast<int>(std::floor(to / duration));
      e.nextEvent_ = 0;
      continue;
    }
    fireUntil(duration, true);
    ++e.completions_;
    e.nextEvent_ = 0;
    Queue(AnimationStateEvent::Kind::Complete, entry);
  }
}

void AnimationState::Apply(Skeleton& skeleton) {
  if (&skeleton.Data() != data_.get()) {
    LogError("Animation state of " + data_->Name() + " cannot pose a skeleton of " +
             skeleton.Data().Name());
    return;
  }
  skeleton.SetBonesToSetupPose();
  // Must come before the tracks pose, or a reset would wipe a slot that a running animation also
  // keys.
  for (const Animation* animation : toReset_) animation->ResetKeyedSlots(skeleton);
  toReset_.clear();
  for (const auto& track : tracks_) {
    const TrackEntry* entry = track.current.get();
    if (entry && entry->delay_ <= 0) entry->animation_->Apply(skeleton, entry->AnimationTime());
  }
}

int AnimationState::AddListener(Listener listener, const Object* owner) {
  int id = nextListenerId_++;
  // An empty weak_ptr also counts as expired, so the flag is what tells a listener without an
  // owner from one whose owner is gone.
  listeners_.push_back({id, std::move(listener), owner != nullptr,
                        owner ? owner->LifeToken() : std::weak_ptr<void>{}});
  return id;
}

void AnimationState::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const ListenerEntry& l) { return l.id == id; });
}

void AnimationState::Queue(AnimationStateEvent::Kind kind, const std::shared_ptr<TrackEntry>& entry,
                           const Event* event) {
  pending_.push_back({kind, entry, event});
}

void AnimationState::Drain() {
  // A listener that sets animations queues more events; the outer drain sends them in order.
  if (draining_) return;
  draining_ = true;
  // Clears the flag even when a listener throws; otherwise no later event would be sent.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{draining_};
  while (!pending_.empty()) {
    Pending pending = std::move(pending_.front());
    pending_.pop_front();
    std::shared_ptr<const SkeletonData> keepAlive = data_;  // a listener may switch data
    AnimationStateEvent event{pending.kind, *pending.entry, pending.event};
    // Listeners may be added or removed during a call, so ids are copied and looked up again each
    // time. One added now first hears the next event; one removed is skipped.
    std::vector<int> ids;
    for (const auto& l : listeners_) ids.push_back(l.id);
    for (int id : ids) {
      auto it = std::find_if(listeners_.begin(), listeners_.end(),
                             [id](const ListenerEntry& l) { return l.id == id; });
      if (it == listeners_.end() || (it->owned && it->owner.expired())) continue;
      Listener listener = it->listener;  // it may remove itself while it runs
      listener(event);
    }
  }
  std::erase_if(listeners_, [](const ListenerEntry& l) { return l.owned && l.owner.expired(); });
}

}  // namespace engine
