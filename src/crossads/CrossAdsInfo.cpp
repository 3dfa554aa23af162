#include "crossads/CrossAdsInfo.h"

#include <climits>
#include <nlohmann/json.hpp>

std::string CrossAdsInfo::ToJson() const {
  nlohmann::ordered_json data;
  data["id"] = id;
  data["videoUrl"] = videoUrl;
  data["gameUrl"] = gameUrl;
  data["gameName"] = gameName;
  return data.dump();
}

std::optional<CrossAdsInfo> CrossAdsInfo::FromJson(const std::string& text) {
  nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
  if (!data.is_object()) return std::nullopt;
  auto string = [&](const char* key) -> std::optional<std::string> {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  auto id = data.find("id");
  if (id == data.end() || !id->is_number_integer()) return std::nullopt;
  auto idValue = id->get<long long>();
  if (idValue < INT_MIN || idValue > INT_MAX) return std::nullopt;
  auto videoUrl = string("videoUrl"), gameUrl = string("gameUrl"), gameName = string("gameName");
  if (!videoUrl || !gameUrl || !gameName) return std::nullopt;
  return CrossAdsInfo(static_cast<int>(idValue), *videoUrl, *gameUrl, *gameName);
}
