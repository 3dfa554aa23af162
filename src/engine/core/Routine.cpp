/*
 * Keeps one record for each started routine and resumes it when its wait is over. Start and the
 * two Resume passes lead to Step, which runs the coroutine to its next suspension and turns the
 * wait left in its promise into a deadline or a child record; Finish then wakes a parent that
 * waited. Ended records are first marked done and erased later by Sweep, because erasing one
 * destroys its coroutine frame. While passDepth_ is above 0 a loop is walking the records and
 * nothing may sweep.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// The frame held so far is destroyed before the other's is taken over. The self check keeps a
// self-move from destroying the very frame it should keep.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.Release();
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

RoutineScheduler::~RoutineScheduler() = default;

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  // An empty routine gives a handle with id 0, which tests as false.
  if (!routine.Valid()) return {};
  auto record = std::make_unique<Record>();
  record->id = nextId_++;
  record->owner = &owner;
  record->ownerToken = owner.LifeToken();
  record->handle = routine.Release();
  Record& started = *record;
  records_.push_back(std::move(record));
  // Copied before the first step: a routine that ends at once may have its record swept before
  // Step returns.
  uint64_t id = started.id;
  Step(started);
  return {id};
}

RoutineScheduler::Record* RoutineScheduler::Find(uint64_t id) const {
  for (const auto& record : records_)
    if (record->id == id && !record->done) return record.get();
  return nullptr;
}

// Resumes the routine once, then settles what it waits for next.
void RoutineScheduler::Step(Record& record) {
  uint64_t id = record.id;
  // Clears the old wait, so that a routine inside resume() no longer looks as if it waited for a
  // child.
  record.handle.promise().wait = {};
  record.running = true;
  record.handle.resume();
  // Sweeps pass over running records, so this one is still here, wherever the
  // vector moved its pointers while the routine ran.
  record.running = false;
  // An exception has already brought the coroutine to its end, so after the report it finishes
  // like one that returned, and a waiting parent goes on.
  if (std::exception_ptr error = std::exchange(record.handle.promise().error, nullptr))
    Report(record, error);
  if (record.done || record.handle.done()) {
    Finish(record);
    return;
  }
  RoutineWait& wait = record.handle.promise().wait;
  record.waitFrame = time_.FrameCount();
  switch (wait.kind) {
    // At game time 2.0, a wait of 0.5 s gets the deadline 2.5.
    case RoutineWait::Kind::GameSeconds: wait.deadline = time_.GameTime() + wait.seconds; break;
    case RoutineWait::Kind::RealSeconds: wait.deadline = time_.RealTime() + wait.seconds; break;
    case RoutineWait::Kind::Child: {
      // The child gets a record of its own under the same owner, so StopAll ends both. The frame
      // moves from the wait into that record, which then destroys it.
      auto child = std::make_unique<Record>();
      child->id = nextId_++;
      child->owner = record.owner;
      child->ownerToken = record.ownerToken;
      child->handle = Routine::Handle::from_address(wait.child.address());
      child->parent = id;
      wait.child = {};
      Record& started = *child;
      records_.push_back(std::move(child));
      // The child runs its first step at once. If it also ends there, Finish steps the parent
      // inside this call and may sweep its record, so record must not be touched afterwards.
      Step(started);
      break;
    }
    default: break;
  }
}

void RoutineScheduler::Report(const Record& record, std::exception_ptr error) const {
  // The owner pointer may be used only while its token is alive.
  std::string where = record.ownerToken.expired() ? std::string("a destroyed component")
                                                  : record.owner->Describe();
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogError("A timed routine of " + where + " failed: " + e.what());
  } catch (...) {
    LogError("A timed routine of " + where + " failed");
  }
}

void RoutineScheduler::Finish(Record& record) {
  record.done = true;
  // Read before the sweep, which may delete the record.
  uint64_t parent = record.parent;
  if (passDepth_ == 0) Sweep();
  if (parent == 0) return;
  if (Record* waiting = Find(parent)) {
    if (waiting->handle.promise().wait.kind == RoutineWait::Kind::Child) Step(*waiting);
  }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  Record* record = Find(handle.id);
  // Needed for the empty handle too: parent 0 marks a routine without a parent, so going on with
  // id 0 would stop all of those.
  if (!record) return;
  // A routine waiting for a child takes the child with it. No sweep until the
  // walk is over: it would pull records out from under it.
  ++passDepth_;
  for (size_t i = 0; i < records_.size(); ++i)
    if (records_[i]->parent == handle.id && !records_[i]->done) Stop({records_[i]->id});
  --passDepth_;
  record->done = true;
  // A routine that stops itself is still inside resume(); its own Step then sees done and finishes
  // it.
  if (passDepth_ == 0 && !record->running) Sweep();
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& record : records_)
    if (record->owner == &owner) record->done = true;
  if (passDepth_ == 0) Sweep();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return Find(handle.id) != nullptr; }

size_t RoutineScheduler::RunningCount() const {
  return std::count_if(records_.begin(), records_.end(), [](auto& r) { return !r->done; });
}

void RoutineScheduler::Sweep() {
  std::erase_if(records_, [](const auto& r) { return r->done && !r->running; });
}

bool RoutineScheduler::Due(const Record& record, bool endOfFrame) const {
  const RoutineWait& wait = record.handle.promise().wait;
  // Allows for rounding in the summed frame times, which could otherwise delay a wait by a frame.
  constexpr double kEpsilon = 1e-6;
  if (endOfFrame) return wait.kind == RoutineWait::Kind::EndOfFrame;
  switch (wait.kind) {
    case RoutineWait::Kind::None:
    case RoutineWait::Kind::NextFrame: return record.waitFrame < time_.FrameCount();
    // Never in the frame the wait began: a wait of 0 s ends in the next frame.
    case RoutineWait::Kind::GameSeconds:
      return record.waitFrame < time_.FrameCount() && time_.GameTime() + kEpsilon >= wait.deadline;
    case RoutineWait::Kind::RealSeconds:
      return record.waitFrame < time_.FrameCount() && time_.RealTime() + kEpsilon >= wait.deadline;
    // An empty condition counts as met. There is no frame check, so a routine started earlier in
    // the frame may go on in that same frame.
    case RoutineWait::Kind::Condition: return !wait.condition || wait.condition();
    case RoutineWait::Kind::EndOfFrame:
    // A parent is resumed by Finish when its child ends, not by a pass.
    case RoutineWait::Kind::Child: return false;
  }
  return false;
}

void RoutineScheduler::ResumeFrameWaits() {
  ++passDepth_;
  // Routines started during the pass wait for the next one.
  size_t count = records_.size();
  for (size_t i = 0; i < count && i < records_.size(); ++i) {
    Record& record = *records_[i];
    if (record.done) continue;
    // Tested before Due, so a condition that uses the owner is not called once the owner is gone.
    if (record.ownerToken.expired()) {
      record.done = true;
      continue;
    }
    if (Due(record, false)) Step(record);
  }
  --passDepth_;
  Sweep();
}

// A routine that awaits EndOfFrame again during this pass stays suspended until the next call.
void RoutineScheduler::ResumeEndOfFrameWaits() {
  ++passDepth_;
  size_t count = records_.size();
  for (size_t i = 0; i < count && i < records_.size(); ++i) {
    Record& record = *records_[i];
    if (!record.done && Due(record, true)) Step(record);
  }
  --passDepth_;
  Sweep();
}

}  // namespace engine
