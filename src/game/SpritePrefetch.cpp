/*
 * Collects the names of the sprites under one folder of the assets directory, then loads them one
 * per frame and holds the results for as long as the routine lives. The folder scan runs within a
 * single frame; only the loading is spread out.
 */
#include "game/SpritePrefetch.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

engine::Routine PrefetchSprites(engine::Engine& engine, std::string folder) {
  co_await engine::WaitForRealSeconds(0.25f);  // the first frames come first
  // Only a run that draws every frame needs them ahead.
  const auto* renderer = engine.FindService<engine::Renderer>();
  if (!renderer || !renderer->Ready()) co_return;
  engine::Resources& resources = engine.GetResources();
  const std::filesystem::path root = resources.AssetsDir();
  const std::string_view extension = engine::Sprite::kExtension;
  std::vector<std::string> names;
  // A missing or unreadable folder sets ec instead of throwing, and the loop ends with whatever
  // names were found by then.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root / folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The name is the path below the assets root, with forward slashes and no extension: root/a/b
    // plus the extension gives "a/b".
    std::string relative = it->path().lexically_relative(root).generic_string();
    if (relative.ends_with(extension))
      names.push_back(relative.substr(0, relative.size() - extension.size()));
  }
  // Directory order is unspecified, so sorting gives the same load order on each run.
  std::sort(names.begin(), names.end());
  // These pointers live in the routine's own frame, which is why it ends in an endless wait:
  // returning would release them.
  std::vector<std::shared_ptr<engine::Sprite>> kept;
  for (const std::string& name : names) {
    if (auto sprite = resources.Load<engine::Sprite>(name)) kept.push_back(std::move(sprite));
    co_await engine::NextFrame();
  }
  while (true) co_await engine::WaitForRealSeconds(3600);
}
