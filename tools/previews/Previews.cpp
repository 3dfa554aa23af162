/*
 * Draws small pictures of levels and keeps notes that tell which of them are out of date.
 * RenderPreviews hands each level to a worker, which runs RenderPreview: it starts an engine,
 * loads the level, captures the play area and saves it shrunk. The worker sends back either a
 * digest of the level file or a fault, and the caller alone merges these into the notes file once
 * the results are in. StaleLevels later compares the noted digests with the files as they are
 * then, without starting an engine.
 */
#include "tools/previews/Previews.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/SectionSettings.h"
#include "tools/levels/Parallel.h"
#include "ui/UIController.h"

namespace previews {

namespace {

// What a player has to see of a level: the screen less the bars of buttons, in world units.
constexpr float kLeft = -5.4f, kRight = 5.4f, kBottom = -7.8f, kTop = 8.4f;
// Drawn at half the reference screen, then shrunk three times, for smooth edges.
constexpr int kScreenWidth = 540, kScreenHeight = 960, kShrink = 3;
// Frames before the picture: the level's first frame has run, time is not frozen yet.
constexpr int kFrames = 6;

std::filesystem::path Folder(const std::filesystem::path& assetsDir) {
  return assetsDir / "SelectLevel";
}
std::filesystem::path NotesFile(const std::filesystem::path& assetsDir) {
  return Folder(assetsDir) / "previews.json";
}
std::filesystem::path LevelFile(const std::filesystem::path& assetsDir, int level) {
  return assetsDir / "Levels" / ("Level_" + std::to_string(level) + ".json");
}
std::filesystem::path PictureFile(const std::filesystem::path& assetsDir, int level) {
  return Folder(assetsDir) / (std::to_string(level) + ".png");
}

// Parsing with exceptions off turns a missing or broken file into a value that is not an object,
// and the tests run in an order that asks for keys only once it is one. Notes with another render
// version are dropped whole, which makes every level stale. Callers can therefore index "levels"
// without checking.
nlohmann::json ReadNotes(const std::filesystem::path& assetsDir) {
  std::ifstream in(NotesFile(assetsDir));
  nlohmann::json notes = nlohmann::json::parse(in, nullptr, false);
  if (!notes.is_object() || notes.value("render", 0) != kRenderVersion ||
      !notes.contains("levels") || !notes["levels"].is_object())
    return {{"render", kRenderVersion}, {"levels", nlohmann::json::object()}};
  return notes;
}

// Each small pixel is the plain average of a by x by block: with by = 3, pixel (1, 0) takes
// columns 3 to 5 of rows 0 to 2. Columns or rows left over at the far edges are dropped, so the
// caller passes a size that divides evenly.
engine::Image Shrink(const engine::Image& big, int by) {
  engine::Image small(big.Width() / by, big.Height() / by);
  for (int y = 0; y < small.Height(); ++y)
    for (int x = 0; x < small.Width(); ++x) {
      int sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < by; ++dy)
        for (int dx = 0; dx < by; ++dx) {
          engine::Rgba8 p = big.At(x * by + dx, y * by + dy);
          sum[0] += p.r, sum[1] += p.g, sum[2] += p.b, sum[3] += p.a;
        }
      int n = by * by;
      small.At(x, y) = {static_cast<uint8_t>(sum[0] / n), static_cast<uint8_t>(sum[1] / n),
                        static_cast<uint8_t>(sum[2] / n), static_cast<uint8_t>(sum[3] / n)};
    }
  return small;
}

}  // namespace

// Empty means the file could not be opened; an empty file still gives the starting hash. The text
// is only ever compared with other results of this function, so leaving out leading zeros does no
// harm, but changing the hash would make every noted picture stale.
std::string Digest(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  // FNV-1a: enough to notice an edited file; nothing here needs to resist forgery.
  uint64_t hash = 14695981039346656037ull;
  for (std::istreambuf_iterator<char> it(in), end; it != end; ++it) {
    // Through unsigned char, because a plain char may be signed, and a byte from 0x80 up would
    // then flip the high bits of the hash as well.
    hash ^= static_cast<unsigned char>(*it);
    hash *= 1099511628211ull;
  }
  std::ostringstream text;
  text << std::hex << hash;
  return text.str();
}

std::vector<int> StaleLevels(const std::filesystem::path& assetsDir, int total) {
  nlohmann::json levels = ReadNotes(assetsDir)["levels"];
  std::vector<int> stale;
  for (int level = 1; level <= total; ++level) {
    std::string key = std::to_string(level);
    // contains comes first because [] on a missing key would add it, and is_string because get
    // would throw on another type. The file is hashed only when there is a note to compare, and a
    // picture that was deleted counts as stale even if its digest still matches.
    bool fresh = levels.contains(key) && levels[key].is_string() &&
                 levels[key].get<std::string>() == Digest(LevelFile(assetsDir, level)) &&
                 std::filesystem::is_regular_file(PictureFile(assetsDir, level));
    if (!fresh) stale.push_back(level);
  }
  return stale;
}

std::optional<std::string> RenderPreview(int level, const std::filesystem::path& assetsDir,
                                         const std::filesystem::path& dataDir,
                                         const std::filesystem::path& png) {
  engine::EngineOptions options;
  options.settings = engine::AppSettings::ForDataDir(dataDir);
  options.settings.assetsDir = assetsDir;
  options.screenWidth = kScreenWidth;
  options.screenHeight = kScreenHeight;
  options.echoLog = false;
  engine::Engine engine(options);
  engine.Service<engine::Renderer>();
  SectionSettings::SetFirstOpen(false);
  if (!engine::LoadScene(engine, "Scene/Main")) return "the main scene could not be loaded";
  engine.Frame();
  // The level alone, without the screens over it.
  if (UIController* ui = UIController::instance.get()) ui->Owner().SetActive(false);
  GameController* game = GameController::instance.get();
  if (!game) return "the main scene has no game controller";
  game->LoadLevel(level);
  if (!game->currentLevel) return "level " + std::to_string(level) + " did not load";
  for (int i = 0; i < kFrames; ++i) engine.Frame();
  engine::Camera* camera = engine::Camera::Main();
  if (!camera) return "the main scene has no main camera";
  // The crop is worked out through the camera rather than fixed in pixels, so it follows the
  // camera's fit. The area is 10.8 by 16.2 units; at 50 pixels a unit that would be 540 by 810,
  // and 180 by 270 once shrunk.
  engine::Vector3 low = camera->WorldToScreenPoint({kLeft, kBottom, 0});
  engine::Vector3 high = camera->WorldToScreenPoint({kRight, kTop, 0});
  // Dividing and multiplying in whole numbers rounds down to a multiple of kShrink (541 / 3 * 3 =
  // 540), so Shrink has no partial blocks to drop.
  int width = static_cast<int>(high.x - low.x) / kShrink * kShrink;
  int height = static_cast<int>(high.y - low.y) / kShrink * kShrink;
  engine::RectInt rect{static_cast<int>(low.x), static_cast<int>(low.y), width, height};
  std::optional<engine::Image> shot = engine.Service<engine::Renderer>().CaptureScreen(rect);
  if (!shot || shot->Empty()) return "the screen could not be read";
  std::filesystem::create_directories(png.parent_path());
  if (!Shrink(*shot, kShrink).SavePng(png, false)) return "could not write " + png.string();
  return std::nullopt;
}

std::string RenderPreviews(const std::vector<int>& levels, const std::filesystem::path& assetsDir) {
  auto results =
      levels::ParallelMap(levels.size(), [&](size_t i, const std::filesystem::path& scratch) {
        int level = levels[i];
        auto fault = RenderPreview(level, assetsDir, scratch, PictureFile(assetsDir, level));
        // A worker hands back one string for both outcomes. The mark tells them apart, as a digest
        // is made of hex digits and can't begin with "!".
        return fault ? "!" + *fault : Digest(LevelFile(assetsDir, level));
      });
  // Starts from the notes on disk, so levels outside this run keep theirs.
  nlohmann::json notes = ReadNotes(assetsDir);
  std::string faults;
  for (size_t i = 0; i < levels.size(); ++i) {
    std::string key = std::to_string(levels[i]);
    const std::optional<std::string>& result = results[i];
    if (!result || result->empty() || result->front() == '!') {
      // Without its note the level counts as stale next time, even if an older picture of it is
      // still there.
      notes["levels"].erase(key);
      faults += "Level " + key + ": " + (result ? result->substr(1) : "the worker died") + "\n";
      continue;
    }
    notes["levels"][key] = *result;
  }
  // Written once, here, rather than by the workers, who would overwrite each other's notes. The
  // keys are strings and sort as such, so "10" comes before "2".
  std::ofstream(NotesFile(assetsDir)) << notes.dump(1) << "\n";
  return faults;
}

}  // namespace previews
