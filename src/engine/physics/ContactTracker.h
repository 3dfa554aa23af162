#pragma once

#include <box2d/b2_world_callbacks.h>

#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Collider2D;
class Component;
class ContactListener;

// Follows which collider pairs touch, from Box2D's begin and end reports, and sends
// enter, stay and exit to the listeners outside the step.
class ContactTracker : public b2ContactListener {
 public:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  // Sends the enters and exits seen since the last call, then, with stays, a stay for
  // every pair that was already touching. Callbacks may destroy, disable or move anything.
  void Deliver(bool withStays);

 private:
  using Key = std::pair<const Collider2D*, const Collider2D*>;
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.first) * 31 ^ std::hash<const void*>()(k.second);
    }
  };
  // What a touch looked like, seen from collider a.
  struct Snapshot {
    Vector2 points[2];
    int pointCount = 0;
    Vector2 normal;            // from a towards b
    Vector2 relativeVelocity;  // b's minus a's
  };
  struct Pair {
    Ref<Collider2D> a, b;
    bool trigger = false;
    bool fresh = true;  // entered since the last delivery
    std::vector<b2Contact*> contacts;
    Snapshot last;
  };
  enum class Kind { Enter, Stay, Exit };
  struct Event {
    Kind kind;
    Ref<Collider2D> a, b;
    bool trigger;
    Snapshot snapshot;
  };

  static Key KeyOf(b2Contact* contact, Collider2D*& a, Collider2D*& b);
  static Snapshot Capture(b2Contact* contact, const Collider2D& a);
  void Send(const Event& event);
  ContactListener* AsListener(Component& component);
  template <class Call>
  void ForListenersOf(Collider2D& collider, Call&& call);

  std::unordered_map<Key, Pair, KeyHash> pairs_;
  std::vector<Event> events_;
  std::unordered_map<const std::type_info*, bool> listenerTypes_;
};

}  // namespace engine
