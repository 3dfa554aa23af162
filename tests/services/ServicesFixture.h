#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "crossads/CrossAdsManager.h"
#include "outside/fake/FakeServices.h"
#include "services/AdsManager.h"
#include "services/Bridge.h"
#include "services/OutsideServices.h"
#include "services/ServicesManager.h"
#include "support/TestEngine.h"

namespace test {

// The bridge and the service managers on fakes, without the rest of the game.
struct ServicesFixture : ::testing::Test {
  TestEngine engine;
  outside::fake::Services fakes;
  Bridge* bridge = nullptr;
  ServicesManager* services = nullptr;

  ServicesFixture() {
    outside::ServiceSet set;
    fakes = outside::fake::Services::Into(set);
    auto& outside = engine->Service<OutsideServices>();
    outside.Install(std::move(set));
    outside.Settings().storeUrl = "https://store.test/app";
    outside.Settings().termsUrl = "https://maker.test/terms";
    outside.Settings().privacyUrl = "https://maker.test/privacy";
  }

  void Start() {
    bridge = engine->CreateGameObject("Bridge")->AddComponent<Bridge>();
    engine::GameObject* object = engine->CreateGameObject("ServicesManager");
    services = object->AddComponent<ServicesManager>();
    services->topic = "ferrowick";
    engine->CreateGameObject("AdsManager")->AddComponent<AdsManager>();
    engine->CreateGameObject("CrossAdsManager")->AddComponent<CrossAdsManager>();
    engine->Frame();  // the managers' first frame asks for the dependency check
  }

  // Analytics answers ready; the defaults and the fetch are left waiting.
  void StartReady() {
    Start();
    fakes.analytics->AnswerDependencies(outside::DependencyStatus::Available);
    engine->Frame();
  }

  // Then the defaults are registered and the fetch is asked for.
  void StartFetching() {
    StartReady();
    ASSERT_EQ(fakes.remoteConfig->defaultsDone.size(), 1u);
    fakes.remoteConfig->defaultsDone[0](outside::TaskResult::Completed());
    engine->Frame();
    ASSERT_EQ(fakes.remoteConfig->fetches.size(), 1u);
  }

  // The log lines from the first one equal to first, as many as expected has.
  std::vector<std::string> LinesFrom(const std::string& first, size_t count) const {
    std::vector<std::string> lines;
    for (const auto& line : engine.Lines()) {
      if (lines.empty() && line.message != first) continue;
      if (lines.size() < count) lines.push_back(line.message);
    }
    return lines;
  }
  bool Logged(const std::string& text) const { return engine.CountLogged(text) > 0; }
  AdsManager& Ads() { return *AdsManager::Instance(); }
};

}  // namespace test
