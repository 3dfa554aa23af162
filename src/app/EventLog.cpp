/*
 * Writes each play event as one JSON line and tracks whether a level has started and ended. Record
 * updates that state before it looks at the stream, so the run loop can rely on it without a log
 * file. The first failed write stops all later ones.
 */
#include "app/EventLog.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

namespace app {

namespace {
// Rounded so that logs of the same run compare equal as text.
double Tidy(double value) {
  // 0.1f widens to about 0.10000000149 and comes out as 0.1.
  return std::round(value * 1e4) / 1e4;
}

nlohmann::ordered_json ToJson(const PlayEvents::Value& value) {
  return std::visit(
      [](const auto& v) -> nlohmann::ordered_json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) {
          return Tidy(v);
        } else if constexpr (std::is_same_v<T, std::pair<float, float>>) {
          return nlohmann::json::array({Tidy(v.first), Tidy(v.second)});
        } else {
          return v;
        }
      },
      value);
}
}  // namespace

double EventLog::Elapsed() const {
  return engine_.GetTime().RealTime() - levelStart_;
}

void EventLog::Record(const std::string& event, const PlayEvents::Fields& fields) {
  if (event == "level_loaded") {
    levelStart_ = engine_.GetTime().RealTime();
    started_ = true;
  }
  if (event == "win" || event == "lose") ended_ = true;
  if (!out_ || writeFailed_) return;
  nlohmann::ordered_json line;
  line["t"] = Tidy(started_ ? Elapsed() : 0.0);
  line["event"] = event;
  for (const auto& [name, value] : fields) line[name] = ToJson(value);
  // Cleared so that an older error is not reported as this write's.
  errno = 0;
  *out_ << line.dump() << '\n';
  out_->flush();
  if (!*out_) {
    writeFailed_ = true;
    if (errno != 0) writeError_ = std::strerror(errno);
  }
}

}  // namespace app
