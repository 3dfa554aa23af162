/*
 * Turns Box2D's contacts between fixtures into enter, stay and exit events between colliders.
 * During the step BeginContact and EndContact just update pairs_ and queue events. Deliver takes
 * that queue afterwards, adds stays from pairs_, and passes each event to Send, which calls the
 * listeners of both sides. It has to run outside the step because the world is locked there and
 * callbacks may destroy bodies. Colliders are held by Ref and checked again between callbacks for
 * the same reason.
 */
#include "engine/physics/ContactTracker.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Box2DConvert.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {

// The fixture's user data must hold a Collider2D pointer, not one to another base, since
// reinterpret_cast adjusts no address.
Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

bool Live(const Component& component) {
  return component.IsActiveAndEnabled() && component.Owner().ActiveInHierarchy();
}

}  // namespace

// Most components on a touching object are bodies, colliders and joints; asking each type
// once keeps the cross-cast for the listeners themselves.
ContactListener* ContactTracker::AsListener(Component& component) {
  const std::type_info* type = &typeid(component);
  auto it = listenerTypes_.find(type);
  if (it == listenerTypes_.end())
    it = listenerTypes_.emplace(type, dynamic_cast<ContactListener*>(&component) != nullptr).first;
  // The cached answer tells whether this type can be cast; the pointer differs per component, so a
  // listener is still cast each time.
  return it->second ? dynamic_cast<ContactListener*>(&component) : nullptr;
}

// Calls every live listener on a collider's object, then on its body's object. Callbacks
// may add, remove or destroy anything, so each step checks again that its object lives.
template <class Call>
void ContactTracker::ForListenersOf(Collider2D& collider, Call&& call) {
  auto visit = [&](GameObject& object) {
    Ref<GameObject> alive(&object);
    // An index and a fresh size each turn survive callbacks that grow or shrink the component
    // list, where an iterator could be left dangling.
    for (size_t i = 0; alive && i < object.Components().size(); ++i) {
      Component* component = object.Components()[i].get();
      if (ContactListener* listener = AsListener(*component); listener && Live(*component))
        component->Guarded("a contact callback", [&] { call(listener); });
    }
  };
  // The body is looked up before the first visit, as a callback there may detach or destroy the
  // collider.
  Rigidbody2D* body = collider.AttachedRigidbody();
  // Null when the body sits on the collider's own object, so listeners there are not called twice.
  GameObject* bodyObject = body && &body->Owner() != &collider.Owner() ? &body->Owner() : nullptr;
  Ref<GameObject> bodyAlive(bodyObject);
  visit(collider.Owner());
  if (bodyAlive) visit(*bodyObject);
}

ContactTracker::Key ContactTracker::KeyOf(b2Contact* contact, Collider2D*& a, Collider2D*& b) {
  a = ColliderOf(contact->GetFixtureA());
  b = ColliderOf(contact->GetFixtureB());
  // Ordering by address gives two colliders one key whichever fixture Box2D puts first. std::less
  // orders unrelated pointers reliably, which a plain comparison does not promise.
  if (std::less<const Collider2D*>()(b, a)) std::swap(a, b);
  return {a, b};
}

ContactTracker::Snapshot ContactTracker::Capture(b2Contact* contact, const Collider2D& a) {
  Snapshot shot;
  b2Fixture* fixtureA = contact->GetFixtureA();
  b2Fixture* fixtureB = contact->GetFixtureB();
  // Box2D's fixture A may belong to collider b; the normal and velocity are then negated so that
  // the snapshot is still seen from a.
  bool flipped = ColliderOf(fixtureA) != &a;
  // Sensor contacts have no contact points, so their velocity is taken at the center of mass of
  // fixture A's body.
  b2Vec2 reference = fixtureA->GetBody()->GetWorldCenter();
  if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) {
    b2WorldManifold world;
    contact->GetWorldManifold(&world);
    shot.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    for (int i = 0; i < shot.pointCount; ++i) shot.points[i] = FromB2(world.points[i]);
    shot.normal = FromB2(flipped ? -world.normal : world.normal);
    if (shot.pointCount > 0) reference = world.points[0];
  }
  b2Vec2 velocityA = fixtureA->GetBody()->GetLinearVelocityFromWorldPoint(reference);
  b2Vec2 velocityB = fixtureB->GetBody()->GetLinearVelocityFromWorldPoint(reference);
  shot.relativeVelocity = FromB2(flipped ? velocityA - velocityB : velocityB - velocityA);
  return shot;
}

void ContactTracker::BeginContact(b2Contact* contact) {
  Collider2D *a, *b;
  Key key = KeyOf(contact, a, b);
  // Colliders with several fixtures, such as a capsule's two circles and box, can touch through
  // several contacts. The first one creates the pair and queues the enter; the rest are just added
  // to it.
  auto [it, added] = pairs_.try_emplace(key);
  Pair& pair = it->second;
  pair.contacts.push_back(contact);
  if (!added) return;
  pair.a = a;
  pair.b = b;
  pair.trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  pair.last = Capture(contact, *a);
  events_.push_back({Kind::Enter, pair.a, pair.b, pair.trigger, pair.last});
}

void ContactTracker::EndContact(b2Contact* contact) {
  Collider2D *a, *b;
  auto it = pairs_.find(KeyOf(contact, a, b));
  if (it == pairs_.end()) return;
  Pair& pair = it->second;
  // Box2D discards the contact after this call, so its pointer must not stay in the list that
  // Deliver reads from.
  std::erase(pair.contacts, contact);
  if (!pair.contacts.empty()) return;
  Snapshot shot = pair.last;
  // An exit has no points, but keeps the normal and velocity of the last capture.
  shot.pointCount = 0;
  events_.push_back({Kind::Exit, pair.a, pair.b, pair.trigger, shot});
  pairs_.erase(it);
}

void ContactTracker::Deliver(bool withStays) {
  std::vector<Event> due = std::move(events_);
  // A moved-from vector has no promised content; clearing it gives callbacks an empty queue to add
  // to.
  events_.clear();
  if (withStays) due.reserve(due.size() + pairs_.size());
  if (withStays) {
    for (auto& [key, pair] : pairs_) {
      // A new pair already has its enter in the queue, so its first stay is skipped. The flag is
      // cleared only here, so a delivery without stays leaves it set.
      if (std::exchange(pair.fresh, false)) continue;
      // Bodies have moved since the last capture, so solid pairs are measured again. The key's
      // pointer is used just for comparing addresses.
      if (!pair.trigger) pair.last = Capture(pair.contacts.front(), *key.first);
      due.push_back({Kind::Stay, pair.a, pair.b, pair.trigger, pair.last});
    }
  }
  // A callback may end touches or add events; those wait for their own delivery.
  for (const Event& event : due) Send(event);
}

void ContactTracker::Send(const Event& event) {
  Collider2D* a = event.a.get();
  Collider2D* b = event.b.get();
  // Callbacks take references, so nothing is sent once either collider is gone.
  if (!a || !b) return;
  // A collider switched off by an earlier callback gets its exit and nothing more.
  if (event.kind != Kind::Exit && (!Live(*a) || !Live(*b))) return;

  auto sendTo = [&](Collider2D& own, Collider2D& other, bool ownIsA) {
    Collision2D collision;
    // Trigger callbacks receive just the other collider, so the collision stays empty for them.
    if (!event.trigger) {
      collision.collider = &other;
      collision.ownCollider = &own;
      collision.rigidbody = other.AttachedRigidbody();
      collision.pointCount = event.snapshot.pointCount;
      for (int i = 0; i < collision.pointCount; ++i) collision.points[i] = event.snapshot.points[i];
      // The snapshot's normal points from a towards b; the receiver's points at itself.
      collision.normal = ownIsA ? -event.snapshot.normal : event.snapshot.normal;
      collision.relativeVelocity =
          ownIsA ? event.snapshot.relativeVelocity : -event.snapshot.relativeVelocity;
    }
    Ref<Collider2D> ownAlive(&own);
    ForListenersOf(own, [&](ContactListener* listener) {
      // Checked before each listener, since the one before it may have destroyed either collider.
      if (!ownAlive || !event.a || !event.b) return;
      if (event.trigger) {
        switch (event.kind) {
          case Kind::Enter:
            listener->OnTriggerEnter2D(other);
            break;
          case Kind::Stay:
            listener->OnTriggerStay2D(other);
            break;
          case Kind::Exit:
            listener->OnTriggerExit2D(other);
            break;
        }
      } else {
        switch (event.kind) {
          case Kind::Enter:
            listener->OnCollisionEnter2D(collision);
            break;
          case Kind::Stay:
            listener->OnCollisionStay2D(collision);
            break;
          case Kind::Exit:
            listener->OnCollisionExit2D(collision);
            break;
        }
      }
    });
  };
  sendTo(*a, *b, true);
  if (!event.a || !event.b) return;
  // The first side's callbacks may have switched a collider off, so the second side is checked
  // anew.
  if (event.kind != Kind::Exit && (!Live(*a) || !Live(*b))) return;
  sendTo(*b, *a, false);
}

}  // namespace engine
