/*
 * Loads levels, watches them run and returns what is wrong with them as text. Check first looks at
 * the loaded level's parts and hint strokes and stops there if it finds a fault. Otherwise it runs
 * frames with the hero held in place, grows a box around each watched collider and compares the
 * boxes with the view on the supported screens. ValidateLevels runs Check in worker processes, so
 * the faults come back as one string per level, a line for each, and a missing string becomes a
 * fault itself.
 */
#include "tools/levels/Validator.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/HeadlessPlay.h"
#include "character/Charactor.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "hints/Hint.h"
#include "level_objects/MoveObjV2.h"
#include "level_objects/MoveObject.h"
#include "level_objects/Pendulum.h"
#include "level_objects/Trap.h"
#include "level_objects/TrapMoving.h"
#include "tools/levels/Parallel.h"
#include "tools/levels/StrokeSampler.h"

namespace levels {

namespace {

constexpr float kSceneOrthographicSize = 10;  // the main camera's size in the scene
constexpr int kWatchFrames = 360;             // six seconds: a full cycle of the slow movers
// In world units, allowed on hint ends and screen edges alike, so that a tiny overshoot is not a
// fault.
constexpr float kSlack = 0.02f;

struct Box {
  float left, right, bottom, top;
};

// What the camera fit shows on a screen of that shape.
Box VisibleArea(const ScreenShape& screen) {
  float aspect = static_cast<float>(screen.width) / static_cast<float>(screen.height);
  // Down to an aspect of 0.5 the height stays fixed; below that the view grows taller to keep the
  // width. 1080x1920 has aspect 0.5625 and size 10, so x reaches 5.625; 1080x2520 has aspect
  // 0.4286 and size 11.67, so x reaches 5.
  float size = kSceneOrthographicSize / std::min(1.0f, aspect * 2);
  return {-size * aspect, size * aspect, -size, size};
}

// The root's own name is left out: an object "Saw" under "Arm" under the root gives "Arm/Saw".
std::string Path(const engine::GameObject& object, const engine::GameObject& root) {
  std::string path = object.Name();
  for (const engine::GameObject* o = object.Parent(); o && o != &root; o = o->Parent())
    path = o->Name() + "/" + path;
  return path;
}

// Hazards everywhere, and the solid parts of objects that move by themselves.
bool Watched(const engine::Collider2D& collider, const engine::GameObject& root) {
  // A Trap counts just on the collider's own object, trigger or not. A mover counts on any
  // ancestor below the root too, since a child is carried along by its parent.
  for (const engine::GameObject* o = &collider.Owner(); o && o != &root; o = o->Parent()) {
    if (o == &collider.Owner() && o->GetComponent<Trap>()) return true;
    if (!collider.IsTrigger() && (o->GetComponent<MoveObject>() || o->GetComponent<MoveObjV2>() ||
                                  o->GetComponent<Pendulum>() || o->GetComponent<TrapMoving>()))
      return true;
  }
  return false;
}

bool HasPlaceholder(const engine::GameObject& object) {
  if (object.Name() == "Placeholder") return true;
  for (const auto& child : object.Children())
    if (HasPlaceholder(*child)) return true;
  return false;
}

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// The union of a collider's bounds over the watched frames, with the path that names it in a
// fault.
struct Reach {
  std::string path;
  Box box;
};

std::vector<std::string> Check(int level, const std::filesystem::path& dataDir,
                               const std::filesystem::path& assetsDir) {
  std::vector<std::string> faults;
  // Declared before the engine so that it outlives it: the listener holds a reference to this list
  // and may still be called while the engine shuts down.
  std::vector<std::string> errors;
  engine::EngineOptions options;
  options.screenWidth = 1080;
  options.screenHeight = 1920;
  options.settings = engine::AppSettings::ForDataDir(dataDir);
  if (!assetsDir.empty()) options.settings.assetsDir = assetsDir;
  options.echoLog = false;
  options.logListener = [&errors](const engine::LogLine& line) {
    if (line.level == engine::LogLevel::Error) errors.push_back(line.message);
  };
  engine::Engine engine(options);
  if (!engine::LoadScene(engine, "Scene/Main")) return {"the main scene does not load"};
  app::StartLevel(engine, level);
  GameController* game = GameController::instance.get();
  Level* current = game ? game->currentLevel.get() : nullptr;
  if (!current) {
    faults.push_back("does not load" + (errors.empty() ? std::string() : ": " + errors.front()));
    return faults;
  }
  const engine::GameObject& root = current->Owner();
  if (HasPlaceholder(root)) faults.push_back("is a placeholder");
  if (!current->charactor) faults.push_back("has no character");
  if (!current->targetWin) faults.push_back("has no goal");
  if (current->hints.empty()) faults.push_back("has no hint step");
  DrawArea area;
  for (size_t i = 0; i < current->hints.size(); ++i) {
    const Hint* hint = current->hints[i].get();
    const engine::LineRenderer* line = hint ? hint->lineRenderer.get() : nullptr;
    if (!line || line->PositionCount() < 2) {
      faults.push_back("hint step " + std::to_string(i) + " has no stroke");
      continue;
    }
    // Just the first and last points are checked, the same two that stand for the stroke when
    // hints are read back.
    for (int end : {0, line->PositionCount() - 1}) {
      engine::Vector2 p = line->GetPosition(end).XY();
      if (p.x < area.left - kSlack || p.x > area.right + kSlack || p.y < area.bottom - kSlack ||
          p.y > area.top + kSlack)
        faults.push_back("hint step " + std::to_string(i) + " ends at (" + Number(p.x) + ", " +
                         Number(p.y) + "), outside the drawable area");
    }
  }
  // The watch below is skipped for a level with these faults, so its logged errors and reaching
  // parts show up once they are mended.
  if (!faults.empty()) return faults;

  std::vector<engine::Collider2D*> watched;
  std::vector<Reach> reach;
  bool collected = false;
  // The watched pointers belong to this level, so the loop ends as soon as the game has another
  // one or none.
  for (int frame = 0; frame < kWatchFrames && game->currentLevel.get() == current; ++frame) {
    // Time runs as in play, while the hero hangs where it starts.
    if (engine.GetTime().TimeScale() == 0 && !current->isFinished()) {
      // Checked before each frame, because time can freeze again later; a finished level is left
      // as it is.
      current->StopFreezeTime();
      if (current->charactor) current->charactor->SetKinematic(true);
    }
    engine.Frame();
    // Gathered once, after the first frame, so colliders added later are not watched. The flag is
    // needed because a level may have nothing to watch.
    if (!collected) {
      for (engine::Collider2D* c : root.GetComponentsInChildren<engine::Collider2D>())
        if (Watched(*c, root)) {
          watched.push_back(c);
          // The box starts inside out, so the first bounds replace it whole. A collider that was
          // never active with bounds keeps left above right and is skipped in the report.
          reach.push_back({Path(c->Owner(), root), {1e9f, -1e9f, 1e9f, -1e9f}});
        }
      collected = true;
    }
    for (size_t i = 0; i < watched.size(); ++i) {
      engine::Vector2 lo, hi;
      if (!watched[i]->Owner().ActiveInHierarchy() || !watched[i]->WorldBounds(lo, hi)) continue;
      Box& b = reach[i].box;
      // Bounds of x 1 to 2 in one frame and 3 to 4 in another leave a box from 1 to 4.
      b = {std::min(b.left, lo.x), std::max(b.right, hi.x), std::min(b.bottom, lo.y),
           std::max(b.top, hi.y)};
    }
  }
  // The list also holds errors logged while the level was loading.
  for (const std::string& error : errors) faults.push_back("logged an error: " + error);
  for (const Reach& r : reach) {
    if (r.box.left > r.box.right) continue;
    for (const ScreenShape& screen : SupportedScreens()) {
      Box view = VisibleArea(screen);
      std::string where;
      // A later test overwrites an earlier one, so one edge is named even when several are
      // crossed; top wins over bottom, right and left.
      if (r.box.left < view.left - kSlack) where = "x " + Number(r.box.left);
      if (r.box.right > view.right + kSlack) where = "x " + Number(r.box.right);
      if (r.box.bottom < view.bottom - kSlack) where = "y " + Number(r.box.bottom);
      if (r.box.top > view.top + kSlack) where = "y " + Number(r.box.top);
      if (where.empty()) continue;
      faults.push_back(r.path + " reaches " + where + ", outside the " + screen.name +
                       " screen (x " + Number(view.left) + " to " + Number(view.right) + ", y " +
                       Number(view.bottom) + " to " + Number(view.top) + ")");
      // One fault per collider is enough, for the first screen it leaves. A right edge at 5.3 fits
      // 1080x1920 (5.625) and is reported for the narrowest (5).
      break;
    }
  }
  return faults;
}

}  // namespace

// The order matters to Check, which names the first screen that a part leaves.
const std::vector<ScreenShape>& SupportedScreens() {
  static const std::vector<ScreenShape> screens{{"1080x1920", 1080, 1920},
                                                {"narrowest (9:21)", 1080, 2520}};
  return screens;
}

std::vector<Fault> ValidateLevel(int level, const std::filesystem::path& assetsDir) {
  return ValidateLevels({level}, assetsDir);
}

std::vector<Fault> ValidateLevels(const std::vector<int>& levels,
                                  const std::filesystem::path& assetsDir) {
  // Capturing by reference works because ParallelMap returns after the jobs are over.
  auto results = ParallelMap(levels.size(), [&](size_t i, const std::filesystem::path& scratch) {
    std::string text;
    for (const std::string& fault : Check(levels[i], scratch / std::to_string(i), assetsDir))
      text += fault + "\n";
    std::error_code ignored;
    // Each level's data goes as soon as it is checked, so a worker does not pile up folders over a
    // long list.
    std::filesystem::remove_all(scratch / std::to_string(i), ignored);
    return text;
  });
  std::vector<Fault> faults;
  for (size_t i = 0; i < levels.size(); ++i) {
    if (!results[i]) {
      faults.push_back({levels[i], "the check itself crashed"});
      continue;
    }
    // An empty string means no faults. A fault whose message holds a line break comes out as
    // several.
    std::istringstream lines(*results[i]);
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) faults.push_back({levels[i], line});
  }
  return faults;
}

}  // namespace levels
