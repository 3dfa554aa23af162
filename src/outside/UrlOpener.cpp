/*
 * Decides whether text is a web address from its scheme, the first character of its host and a
 * scan for spaces and control bytes.
 */
#include "outside/UrlOpener.h"

#include <algorithm>
#include <cctype>

namespace outside {

bool IsWebAddress(const std::string& address) {
  auto lower = address;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  size_t start = 0;
  if (lower.starts_with("https://"))
    start = 8;
  else if (lower.starts_with("http://"))
    start = 7;
  else
    return false;
  if (start >= lower.size() || lower[start] == '/') return false;
  return std::none_of(address.begin(), address.end(),
                      [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

}  // namespace outside
