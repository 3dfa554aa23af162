/*
 * Escapes byte by byte, so a multi-byte character becomes several \x escapes.
 */
#include "app/Excerpt.h"

#include <cstdio>

namespace app {

std::string Excerpt(std::string_view text, size_t limit) {
  std::string out;
  // The limit counts input bytes, before escaping: 40 control bytes come out as 160 characters.
  size_t shown = text.size() < limit ? text.size() : limit;
  for (size_t i = 0; i < shown; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (shown < text.size()) out += "...";
  return out;
}

}  // namespace app
