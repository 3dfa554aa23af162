/*
 * Converts promoted apps between three forms: the remote list's text, CrossAdsInfo values and the
 * JSON kept for each entry. Both readers check their input without throwing: FromJson gives back
 * nothing on a bad record, while ParseCrossAdsList keeps what it read before the bad piece.
 */
#include "crossads/CrossAdsInfo.h"

#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>

namespace {

// Gives back at least one piece, empty for empty text, so the caller may read the first without a
// check. A trailing separator adds an empty piece: "a;" gives "a" and "".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t from = 0;
  while (true) {
    size_t at = text.find(separator, from);
    pieces.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) return pieces;
    from = at + 1;
  }
}

std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up: "12" gives 12, while "12a", an empty text and a number too
  // large for int give nothing.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::string CrossAdsInfo::ToJson() const {
  nlohmann::ordered_json data;
  data["id"] = id;
  data["videoUrl"] = videoUrl;
  data["gameUrl"] = gameUrl;
  data["gameName"] = gameName;
  // Names and addresses that are not UTF-8 are kept with replacement characters.
  return data.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<CrossAdsInfo> CrossAdsInfo::FromJson(const std::string& text) {
  nlohmann::json data = nlohmann::json::parse(text, nullptr, false);
  if (!data.is_object()) return std::nullopt;
  // A missing or null field reads as an empty string; only a value of another type makes the
  // record invalid.
  auto string = [&](const char* key) -> std::optional<std::string> {
    auto it = data.find(key);
    if (it == data.end() || it->is_null()) return std::string();
    if (!it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  auto id = data.find("id");
  if (id == data.end() || !id->is_number_integer()) return std::nullopt;
  auto idValue = id->get<long long>();
  // Checked while still a long long, so that 3000000000 is refused instead of being narrowed to
  // some other id.
  if (idValue < INT_MIN || idValue > INT_MAX) return std::nullopt;
  auto videoUrl = string("videoUrl"), gameUrl = string("gameUrl"), gameName = string("gameName");
  if (!videoUrl || !gameUrl || !gameName) return std::nullopt;
  return CrossAdsInfo(static_cast<int>(idValue), *videoUrl, *gameUrl, *gameName);
}

CrossAdsList ParseCrossAdsList(const std::string& value) {
  CrossAdsList list;
  for (const std::string& piece : Split(value, ';')) {
    std::vector<std::string> fields = Split(piece, '-');
    std::optional<int> id = WholeNumber(fields[0]);
    if (!id || fields.size() < 4) {
      list.complete = false;
      list.brokenEntry = piece;
      return list;
    }
    // Fields past the fourth are ignored, so no field may itself contain the separator.
    list.entries.emplace_back(*id, fields[1], fields[2], fields[3]);
  }
  return list;
}
