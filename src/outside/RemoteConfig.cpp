/*
 * Formats a time as UTC text, dropping fractions of a second; gmtime_r fills a local tm, so
 * threads do not share a buffer.
 */
#include "outside/RemoteConfig.h"

#include <ctime>

namespace outside {

std::string FormatTime(Clock::time_point time) {
  std::time_t seconds = Clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

}  // namespace outside
