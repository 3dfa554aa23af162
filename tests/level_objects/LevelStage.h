#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "support/TestEngine.h"

namespace test {

// A game controller playing a bare level, for the level's objects to report to.
struct LevelStage {
  TestEngine engine;
  GameController* game = nullptr;
  Level* level = nullptr;

  LevelStage() {
    game = engine->CreateGameObject("GameController")->AddComponent<GameController>();
    level = engine->CreateGameObject("Level_1")->AddComponent<Level>();
    game->currentLevel = level;
    game->currentLevelID = 1;
    game->currentState = GameController::State::Play;
  }

  engine::GameObject* Object(const std::string& name, bool active = true) {
    engine::GameObject* object = engine->CreateGameObject(name, &level->Owner());
    object->SetActive(active);
    return object;
  }
};

}  // namespace test
