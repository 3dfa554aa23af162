/*
 * Gives physics tests an engine to place objects in and a record of the contacts it reports.
 * PhysicsScene sets the fixed step to 1/60 s, and its helpers build objects through the engine. A
 * ContactLog added to an object turns that object's callbacks into lines of a journal owned by the
 * test. Logs that share one journal write into a single sequence, which shows the order of
 * callbacks across objects.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Colliders2D.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestEngine.h"

namespace test {

// Writes every contact callback it gets as "<own object>:<callback>:<other object>".
class ContactLog : public engine::Component, public engine::ContactListener {
 public:
  // The journal is held by reference, so it must outlive the component.
  explicit ContactLog(std::vector<std::string>& journal) : journal_(journal) {}

  // Optional hooks, run after the callback is noted, so whatever they change in the scene comes
  // later than its line in the journal.
  std::function<void(const engine::Collision2D&)> onCollisionEnter;
  std::function<void(engine::Collider2D&)> onTriggerEnter;
  std::vector<engine::Collision2D> collisions;  // every collision callback, in order

  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    Note("enter", c);
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionStay2D(const engine::Collision2D& c) override { Note("stay", c); }
  void OnCollisionExit2D(const engine::Collision2D& c) override { Note("exit", c); }
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    Note("triggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerStay2D(engine::Collider2D& other) override { Note("triggerStay", other); }
  void OnTriggerExit2D(engine::Collider2D& other) override { Note("triggerExit", other); }

 private:
  void Note(const char* what, const engine::Collision2D& c) {
    // Triggers leave no entry here, as their callbacks bring a collider and no Collision2D.
    collisions.push_back(c);
    Note(what, *c.collider);
  }
  void Note(const char* what, engine::Collider2D& other) {
    // Names are copied into the text at once, so a line stays readable after its objects are gone.
    // A ball landing on a floor gives "ball:enter:floor".
    journal_.push_back(Owner().Name() + ":" + what + ":" + other.Owner().Name());
  }
  std::vector<std::string>& journal_;
};

// A headless engine stepping physics once per frame, with helpers to place boxes.
struct PhysicsScene {
  TestEngine engine;
  // Declared after engine because it is initialized from it. It is bound once, and does not follow
  // engine.Restart() to the new engine.
  engine::Physics& physics = engine->Service<engine::Physics>();

  PhysicsScene() { engine->GetTime().SetFixedDeltaTime(1.0f / 60.0f); }

  // A box collider; with a body type it also gets a Rigidbody2D.
  engine::GameObject* Box(const std::string& name, engine::Vector2 position,
                          engine::Vector2 size = {1, 1}) {
    engine::GameObject* object = engine->CreateGameObject(name);
    object->GetTransform().SetPosition(position);
    object->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return object;
  }
  engine::GameObject* Body(const std::string& name, engine::Vector2 position,
                           engine::Vector2 size = {1, 1},
                           engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
    // Box adds the collider first, so it is already there when the Rigidbody2D arrives.
    engine::GameObject* object = Box(name, position, size);
    object->AddComponent<engine::Rigidbody2D>()->SetBodyType(type);
    return object;
  }
  int Layer(const char* name) { return engine->GetLayers().IndexOf(name); }
  static float Y(engine::GameObject* object) { return object->GetTransform().Position().y; }
  static float X(engine::GameObject* object) { return object->GetTransform().Position().x; }
};

}  // namespace test
