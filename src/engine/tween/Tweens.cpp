/*
 * Steps an engine's tweens each frame and kills them by target or id. Add puts a tween in added_;
 * BeginFrame moves those into playing_, advances the ones that may run and then drops the stopped
 * and nested ones. Kills and counts look through both lists, so a tween that has not started yet
 * is found too.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Tweens& Tweens::Current() {
  Engine* engine = Engine::Current();
  if (!engine) throw std::logic_error("Tweens used without a running engine");
  return engine->Service<Tweens>();
}

void Tweens::Add(std::shared_ptr<detail::TweenCore> tween) {
  added_.push_back(std::move(tween));
}

void Tweens::BeginFrame() {
  playing_.insert(playing_.end(), std::make_move_iterator(added_.begin()),
                  std::make_move_iterator(added_.end()));
  added_.clear();
  const Time& time = engine_.GetTime();
  // Callbacks that call Add only grow added_, so playing_ keeps its size and its indices through
  // this loop.
  for (size_t i = 0; i < playing_.size(); ++i) {
    // Held: a callback may kill this tween or drop every handle to it.
    std::shared_ptr<detail::TweenCore> tween = playing_[i];
    if (tween->nested || tween->paused || tween->Stopped()) continue;
    float delta = tween->timeMode == TimeMode::Real ? time.UnscaledDeltaTime() : time.DeltaTime();
    tween->Goto(tween->pos + delta);
    // Killed without completing: Goto has already fired the completion.
    if (tween->completeFired) tween->Kill(false);
  }
  // Removal waits for the end of the loop, since erasing inside it would shift the indices.
  std::erase_if(playing_, [](const auto& tween) { return tween->nested || tween->Stopped(); });
}

template <class Match>
int Tweens::KillWhere(Match match, bool complete) {
  std::vector<std::shared_ptr<detail::TweenCore>> found;
  for (const auto* list : {&playing_, &added_})
    for (const auto& tween : *list)
      if (!tween->nested && !tween->Stopped() && match(*tween)) found.push_back(tween);
  // Killing fires callbacks, which may add or kill tweens: work on the copy.
  for (const auto& tween : found) tween->Kill(complete);
  // Counts what matched before the first kill, including a tween that an earlier callback has
  // killed meanwhile.
  return static_cast<int>(found.size());
}

int Tweens::Kill(const Object& target, bool complete) {
  return KillWhere([&target](const detail::TweenCore& t) { return t.target == &target; }, complete);
}

int Tweens::Kill(std::string_view id, bool complete) {
  // A tween without an id never matches, so an empty id kills nothing.
  return KillWhere([id](const detail::TweenCore& t) { return !t.id.empty() && t.id == id; },
                   complete);
}

int Tweens::KillAll(bool complete) {
  return KillWhere([](const detail::TweenCore&) { return true; }, complete);
}

size_t Tweens::ActiveCount() const {
  auto live = [](const auto& tween) { return !tween->nested && !tween->killed; };
  return std::count_if(playing_.begin(), playing_.end(), live) +
         std::count_if(added_.begin(), added_.end(), live);
}

}  // namespace engine
