#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace previews {

// The level select shows each level's layout as it starts: a small picture
// "SelectLevel/<n>" (assets/SelectLevel/<n>.png) made from the level file.
// assets/SelectLevel/previews.json notes, per level, a digest of the level
// file each picture was made from, so that telling a stale picture costs no
// rendering.

// Bumped when pictures are drawn differently, so that every one is made again.
constexpr int kRenderVersion = 1;

std::string Digest(const std::filesystem::path& file);

// The levels whose picture is missing or was made from another level file
// (all of them when the notes are missing, broken or of another version).
std::vector<int> StaleLevels(const std::filesystem::path& assetsDir, int total);

// Draws the level as it starts, cropped to its play area, into the PNG file;
// the reason when it could not.
std::optional<std::string> RenderPreview(int level, const std::filesystem::path& assetsDir,
                                         const std::filesystem::path& dataDir,
                                         const std::filesystem::path& png);

// Makes the pictures of these levels (in worker processes) and notes them;
// the faults, one a line, or nothing.
std::string RenderPreviews(const std::vector<int>& levels, const std::filesystem::path& assetsDir);

}  // namespace previews
