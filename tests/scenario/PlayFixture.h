/*
 * Plays one real level without a window and keeps a record of what it reports. SetUp loads the
 * main scene and Start brings a level up in it; after that the level is reached through the
 * current game controller, and Stroke feeds pointer events into the engine's input a frame at a
 * time. Reported play events collect in the fixture's list, where tests look them up by name.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HeadlessPlay.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/PlayEvents.h"
#include "support/TestEngine.h"

namespace test {

// Keeps every reported play event.
struct EventList : PlayEvents::Recorder {
  struct Event {
    std::string name;
    PlayEvents::Fields fields;
  };
  std::vector<Event> events;

  void Record(const std::string& event, const PlayEvents::Fields& fields) override {
    events.push_back({event, fields});
  }
  // The pointers lead into the event vector, so they hold only until the next event is recorded.
  std::vector<const Event*> Named(const std::string& name) const {
    std::vector<const Event*> found;
    for (const auto& e : events)
      if (e.name == name) found.push_back(&e);
    return found;
  }
  // A missing field fails the test and yields an empty value; a field of another type makes
  // std::get throw.
  template <class T>
  static T Get(const Event& event, const std::string& field) {
    for (const auto& [name, value] : event.fields)
      if (name == field) return std::get<T>(value);
    ADD_FAILURE() << "no field " << field << " in " << event.name;
    return T{};
  }
};

// The main scene on a headless engine, playing one real level.
class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine::LoadScene(*engine, "Scene/Main")); }

  void Start(int levelNumber) {
    app::StartLevel(*engine, levelNumber);
    engine->Frame();  // the level's first frame
    ASSERT_NE(Level(), nullptr);
  }
  ::Level* Level() const {
    GameController* game = GameController::instance.get();
    return game ? game->currentLevel.get() : nullptr;
  }
  engine::Input& Input() { return engine->Service<engine::Input>(); }

  // Press, drag over a few frames and release, a frame for each step.
  void Stroke(engine::Vector2 from, engine::Vector2 to, int dragFrames = 6) {
    using Kind = engine::InputEvent::Kind;
    Input().InjectWorldPointer(Kind::PointerDown, from);
    engine->Frame();
    // Counts from 1, so the last move lies on the end itself: six drag frames go 1/6, 2/6 and so
    // on up to 6/6.
    for (int i = 1; i <= dragFrames; ++i) {
      Input().InjectWorldPointer(Kind::PointerMove,
                                 engine::Vector2::Lerp(from, to, float(i) / dragFrames));
      engine->Frame();
    }
    Input().InjectWorldPointer(Kind::PointerUp, to);
    engine->Frame();
  }
  bool Frozen() { return engine->GetTime().TimeScale() == 0; }

  TestEngine engine;
  EventList events;
  // Declared after the list it refers to, so it is built after it and destroyed before it.
  PlayEvents::Attach attach{events};
};

}  // namespace test
