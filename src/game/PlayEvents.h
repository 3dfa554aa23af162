#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

// What happened in play, for headless runs and replays to record. Game code
// reports through the static calls below; they cost nothing while no recorder
// is attached. Nothing here depends on the engine.
//
// The character reports its bounce from the bounce rule, right where the
// impulse is applied:
//   PlayEvents::Bounce(2 * f + 2);
class PlayEvents {
 public:
  using Value = std::variant<int, float, std::string, std::pair<float, float>>;
  using Fields = std::vector<std::pair<std::string, Value>>;

  // Receives every reported event, in order.
  class Recorder {
   public:
    virtual ~Recorder() = default;
    virtual void Record(const std::string& event, const Fields& fields) = 0;
  };

  // Attaches a recorder for as long as this object lives.
  class Attach {
   public:
    explicit Attach(Recorder& recorder) : previous_(recorder_) { recorder_ = &recorder; }
    ~Attach() { recorder_ = previous_; }
    Attach(const Attach&) = delete;
    Attach& operator=(const Attach&) = delete;

   private:
    Recorder* previous_;
  };

  static void LevelLoaded(int level, float characterX, float characterY) {
    hitReaction_ = "None";
    Report("level_loaded", {{"level", level}, {"character", std::pair{characterX, characterY}}});
  }
  // result: "line", "blocked", "too_short", "tap" or "unbuilt" (the line could not be made).
  static void Stroke(float startX, float startY, float endX, float endY, std::string result) {
    Report("stroke", {{"start", std::pair{startX, startY}},
                      {"end", std::pair{endX, endY}},
                      {"result", std::move(result)}});
  }
  static void LineCreated(int nodes) { Report("line_created", {{"nodes", nodes}}); }
  static void Bounce(float impulse) { Report("bounce", {{"impulse", impulse}}); }
  static void Win(int level) { Report("win", {{"level", level}}); }
  // A hazard names its hit reaction just before it ends the level; the lose
  // event carries it ("None" when nothing named one).
  static void HitReaction(std::string reaction) { hitReaction_ = std::move(reaction); }
  // name: "win", "lose", "level_select", "hint_offer", "rate", "unlock_item" or "shop";
  // action: "open" or "close".
  static void Popup(std::string name, std::string action) {
    Report("popup", {{"name", std::move(name)}, {"action", std::move(action)}});
  }
  // format: "interstitial", "rewarded", "app_open", "banner" or "native";
  // result: "loaded", "failed", "shown", "rewarded" or "closed".
  static void Ad(std::string format, std::string result) {
    Report("ad", {{"format", std::move(format)}, {"result", std::move(result)}});
  }
  static void Lose(int level) {
    Report("lose", {{"level", level}, {"reaction", std::exchange(hitReaction_, "None")}});
  }

 private:
  static void Report(const std::string& event, const Fields& fields) {
    if (recorder_) recorder_->Record(event, fields);
  }

  static inline Recorder* recorder_ = nullptr;
  static inline std::string hitReaction_ = "None";
};
