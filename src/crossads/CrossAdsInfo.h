#pragma once

#include <optional>
#include <string>

// One promoted app.
struct CrossAdsInfo {
  int id = 0;
  std::string videoUrl;
  std::string gameUrl;
  std::string gameName;

  CrossAdsInfo(int id, std::string videoUrl, std::string gameUrl, std::string gameName)
      : id(id),
        videoUrl(std::move(videoUrl)),
        gameUrl(std::move(gameUrl)),
        gameName(std::move(gameName)) {}

  // The stored form: {"id":3,"videoUrl":"...","gameUrl":"...","gameName":"..."}.
  std::string ToJson() const;
  // Nothing when text is not that form.
  static std::optional<CrossAdsInfo> FromJson(const std::string& text);
};
