/*
 * Sets up a complete run of the cross-promotion manager for the tests: a local server with the
 * clips, an engine with faked services, and two screens that can hold the panel. The constructor
 * registers the routes and starts the first run; Restart begins another on the same data folder,
 * which is how tests see what was kept. A test usually calls Init with strings built by Entry,
 * then Settle, and then looks at the preferences, the cache files, the log of the current run and
 * the server's hit counts. The pointers to the manager and the screens are replaced in each run,
 * so none may be held across Restart.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "TestPaths.h"
#include "crossads/CrossAdsManager.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequest.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "outside/fake/FakeServices.h"
#include "services/Bridge.h"
#include "services/OutsideServices.h"
#include "support/LocalServer.h"
#include "support/TestEngine.h"

namespace test {

// The cross-promotion manager with its real panel templates, the bridge on
// fakes, two screens to put the panel in, and preview videos served on
// 127.0.0.1 from tests/data/crossads.
struct CrossAdsFixture : ::testing::Test {
  // Requests served for each clip path. It is declared before the server so that it outlives the
  // handlers counting in it. The constructor inserts the keys up front, because the atomics
  // protect the counts but not the map against insertion from a server thread.
  std::map<std::string, std::atomic<int>> hits;
  // Before the engine, so that the engine's connections close first.
  LocalServer server;
  TestEngine engine;
  TempDir system;  // the kernel's network files the reachability check reads
  outside::fake::Services fakes;
  CrossAdsManager* manager = nullptr;
  engine::RectTransform* menu = nullptr;
  engine::RectTransform* popup = nullptr;
  // The log carries on through restarts, so Logged and LoggedStarting begin here to leave out
  // earlier runs.
  size_t runStart = 0;  // the first log line of this run

  CrossAdsFixture() {
    for (const char* clip : {"level_2", "level_4", "level_7"}) {
      std::string path = std::string("/") + clip + ".mp4";
      hits[path] = 0;
      server.Routes().Get(path, [this, path](const httplib::Request&, httplib::Response& r) {
        ++hits[path];
        r.set_content(Clip(path), "video/mp4");
      });
    }
    Start();
  }

  static std::string Clip(const std::string& path) {
    std::ifstream in(FERROWICK_TESTS_DIR "/data/crossads" + path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  // A run of the game: the manager's first frame builds its hidden panel.
  void Start() {
    // The fakes are installed before the Bridge and the manager exist, so that neither starts on
    // other services. They are new in each run, so whatever they recorded before a Restart is
    // gone.
    outside::ServiceSet set;
    fakes = outside::fake::Services::Into(set);
    engine->Service<OutsideServices>().Install(std::move(set));
    engine->Service<engine::Network>().SetSystemRoot(system.Path());
    engine->CreateGameObject("Bridge")->AddComponent<Bridge>();
    manager = engine->CreateGameObject("CrossAdsManager")->AddComponent<CrossAdsManager>();
    engine::GameObject* canvas = engine->CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>();
    menu = Screen(canvas, "Menu");
    popup = Screen(canvas, "Popup");
    engine->Frame();
  }

  void Restart() {
    // Taken before the engine restarts, so lines logged during the restart count towards the new
    // run.
    runStart = engine.Lines().size();
    engine.Restart();
    Start();
  }

  // Returns the container, not the screen. "Other" is created after it and so starts as the later
  // sibling, drawn on top; this lets a test see the container move to the end when the panel is
  // shown.
  static engine::RectTransform* Screen(engine::GameObject* canvas, const char* name) {
    engine::GameObject* screen = canvas->GetEngine()->CreateGameObject(name, canvas);
    screen->AddComponent<engine::RectTransform>();
    engine::GameObject* container = screen->GetEngine()->CreateGameObject("CrossAds", screen);
    auto* rect = container->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({260, 460});
    screen->GetEngine()->CreateGameObject("Other", screen)->AddComponent<engine::RectTransform>();
    return rect;
  }

  // Joins id, video URL, store URL and name with hyphens, the list's field separator. A hyphen in
  // the clip or the name would therefore shift or cut the fields. Several entries are joined by
  // the caller with semicolons.
  std::string Entry(int id, const std::string& clip, const std::string& name) {
    return std::to_string(id) + "-" + server.Url("/" + clip + ".mp4") + "-https://store.test/" +
           clip + "-" + name;
  }

  void Init(const std::string& value) { manager->InitCrossAds(outside::ConfigValue{value}); }

  // Frames until no download is left in flight.
  bool Settle() {
    // Init leaves its parsing to the next frame, so a frame runs before each check; otherwise the
    // first look could find nothing in flight and stop too early. The queue must be empty as well,
    // since a finished download can leave work there. One more frame follows once things are
    // quiet. The result is false if the wait gives up.
    return WaitFor([&] {
             engine->Frame();
             return engine->Service<engine::WebRequests>().InFlight() == 0 &&
                    manager->ExecuteOnMainThread.Empty();
           }) &&
           (engine->Frame(), true);
  }

  engine::Preferences& Prefs() { return engine->Prefs(); }
  std::filesystem::path Cache(int id) const {
    return engine.DataDir() / ("cache" + std::to_string(id) + ".mp4");
  }
  // In this run.
  bool Logged(const std::string& text) const { return LoggedStarting(text, true) > 0; }
  // With whole set, a line must equal the text; otherwise it is enough that it begins with it, as
  // for errors whose ending varies.
  int LoggedStarting(const std::string& prefix, bool whole = false) const {
    int count = 0;
    const auto& lines = engine.Lines();
    for (size_t i = runStart; i < lines.size(); ++i)
      count += whole ? lines[i].message == prefix : lines[i].message.starts_with(prefix);
    return count;
  }
  // The cached videos in the data folder, and any part of one being written.
  std::vector<std::string> CacheFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(engine.DataDir())) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("cache") || name.starts_with(".cache")) names.push_back(name);
    }
    // Directory iteration has no defined order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Needs the manager's first frame to have run, which Start sees to; before it there is no panel
  // to dereference.
  CrossAdsPanel& Panel() { return *manager->Panel(); }
  engine::GameObject& ViewFrame() { return *Panel().viewFrame; }
  // The exact comparison with 1 means that the growing tween has ended, not merely begun.
  bool Revealed() {
    return Panel().Owner().ActiveInHierarchy() && ViewFrame().ActiveInHierarchy() &&
           ViewFrame().GetTransform().LocalScale().x == 1;
  }
  // Until this is called the system folder holds no network files and the game counts as offline.
  // It writes a default route through eth0 and marks that interface as up. The folder outlives
  // Restart, so later runs in the same test stay online.
  void ReachInternet() {
    auto write = [&](const std::filesystem::path& file, const std::string& text) {
      std::filesystem::create_directories((system.Path() / file).parent_path());
      std::ofstream(system.Path() / file) << text;
    };
    write("proc/net/route",
          "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\tMTU\tWindow\tIRTT\n"
          "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n");
    write("sys/class/net/eth0/flags", "0x1003\n");
    write("sys/class/net/eth0/operstate", "up\n");
  }
};

}  // namespace test
