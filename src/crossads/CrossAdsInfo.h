#pragma once

#include <optional>
#include <string>
#include <vector>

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

// The remote list of "ad_inhouse": entries "id-videoUrl-gameUrl-gameName"
// joined by ";". A piece with fewer than four fields or an id that is not a
// whole number ends the list there: the entries before it are kept, and the
// list is not complete.
struct CrossAdsList {
  std::vector<CrossAdsInfo> entries;
  bool complete = true;
  std::string brokenEntry;  // the piece it stopped at
};
CrossAdsList ParseCrossAdsList(const std::string& value);
