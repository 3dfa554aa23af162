/*
 * Plays one level without a window, feeding it strokes from a callback, and reports how the run
 * ended and which strokes were drawn. PlayLevel owns the engine for a single run: in each frame
 * ChooserPlayer may draw a stroke, the engine advances, and OutcomeLog notes a win or loss.
 * PlayStrokes uses the same path to replay a fixed list. The text functions carry a result through
 * a string and must agree on the order of the fields.
 */
#include "tools/levels/LevelRun.h"

#include <cmath>
#include <sstream>

#include "app/EventLog.h"
#include "app/HeadlessPlay.h"
#include "character/Charactor.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/SceneLoader.h"
#include "game/GameController.h"
#include "game/Level.h"
#include "game/PlayEvents.h"

namespace levels {

namespace {

// A hero falling this far under every supported screen has nothing left to land on.
constexpr float kGoneBelow = -14;

// Keeps the base log's behaviour and remembers the two final events as flags, which PlayLevel
// turns into an outcome once its loop has ended.
class OutcomeLog : public app::EventLog {
 public:
  using EventLog::EventLog;
  void Record(const std::string& event, const PlayEvents::Fields& fields) override {
    EventLog::Record(event, fields);
    if (event == "win") won = true;
    if (event == "lose") lost = true;
  }
  bool won = false, lost = false;
};

// A level without a hero, or a hero without a root body, gives a default state, so callers need no
// null checks.
HeroState HeroOf(const Level& level) {
  const Charactor* hero = level.charactor.get();
  const engine::Rigidbody2D* body = hero ? hero->RootRigidbody() : nullptr;
  if (!body) return {};
  return {body->Position(), body->Velocity()};
}

// Holds references to the chooser and the timer, so both must outlive the player. The drawn list
// is the record of the run, and stopped is filled when the stop step is reached.
class ChooserPlayer : public app::StrokePlayer {
 public:
  ChooserPlayer(const StrokeChooser& chooser, const PressTimer& timer, std::optional<int> stopAt)
      : chooser_(chooser), timer_(timer), stopAt_(stopAt) {}

  std::vector<app::Stroke> drawn;
  std::optional<HeroState> stopped;

 protected:
  std::optional<app::Stroke> StrokeAt(int step, engine::Engine&, Level& level) override {
    HeroState hero = HeroOf(level);
    // The stop comes before the chooser is asked: with stopAt 2, steps 0 and 1 can be drawn and
    // step 2 records the hero instead.
    if (stopAt_ && step >= *stopAt_) {
      stopped = hero;
      return std::nullopt;
    }
    std::optional<app::Stroke> stroke = chooser_(step, hero);
    if (stroke) {
      // The delay last returned by PressAfter is stored with the stroke, so the drawn list carries
      // its own timing and can be replayed through PlayStrokes.
      stroke->after = after_;
      drawn.push_back(*stroke);
    }
    return stroke;
  }
  // The number of steps is not known in advance; the chooser ends the drawing by returning no
  // stroke.
  bool HasStepAfter(int, const Level&) const override { return true; }
  float PressAfter(int step, const Level&) override {
    // An empty timer means no delay.
    after_ = timer_ ? timer_(step) : 0;
    return after_;
  }

 private:
  const StrokeChooser& chooser_;
  const PressTimer& timer_;
  std::optional<int> stopAt_;
  float after_ = 0;
};

// A hero still moving up is not given up yet: at y -15 with an upward speed of 3 this is false,
// and with -1 it is true.
bool HeroGone(const Level& level) {
  HeroState hero = HeroOf(level);
  return hero.position.y < kGoneBelow && hero.velocity.y <= 0;
}

}  // namespace

// The data folder is working space for this run and is deleted after it, so callers must pass one
// whose contents they can lose.
RunResult PlayLevel(int level, const StrokeChooser& chooser, const RunLimits& limits,
                    const std::filesystem::path& dataDir, const PressTimer& timer) {
  RunResult result;
  {
    engine::EngineOptions options;
    options.headless = true;
    // The executable's headless screen, so that runs here play as its autoplay does.
    options.screenWidth = 540;
    options.screenHeight = 960;
    options.settings = engine::AppSettings::ForDataDir(dataDir);
    options.echoLog = false;
    engine::Engine engine(options);
    if (!engine::LoadScene(engine, "Scene/Main")) return result;
    OutcomeLog log(engine, nullptr);
    PlayEvents::Attach attach(log);
    ChooserPlayer player(chooser, timer, limits.stopAtStep);
    app::StartLevel(engine, level);
    GameController* game = GameController::instance.get();
    if (!game || !game->currentLevel) return result;
    // The level is loaded from here on, so a run that uses up its frames without an ending counts
    // as unfinished.
    result.outcome = Outcome::Unfinished;
    // The limit is counted in frames of 1/60 s, so 2.5 seconds allow 150 frames.
    const long frames = static_cast<long>(limits.seconds * 60);
    double lastStroke = 0;
    for (long frame = 0; frame < frames && !log.Ended() && !player.Finished(); ++frame) {
      // BeforeFrame does not say whether it drew, so growth of the list marks a new stroke and its
      // time is taken before the frame advances.
      size_t drawn = player.drawn.size();
      player.BeforeFrame(engine, log);
      if (player.drawn.size() != drawn) lastStroke = engine.GetTime().GameTime();
      // Leaving before the next frame keeps the engine at the moment whose hero state was
      // recorded.
      if (player.stopped) break;
      engine.Frame();
      Level* current = game->currentLevel.get();
      if (current && !log.Ended() && HeroGone(*current)) {
        result.outcome = Outcome::Lose;
        break;
      }
    }
    // Later lines override earlier ones: a logged loss outranks a win, and a requested stop
    // outranks both.
    if (log.won) result.outcome = Outcome::Win;
    if (log.lost) result.outcome = Outcome::Lose;
    if (player.stopped) {
      result.outcome = Outcome::Frozen;
      result.stoppedAt = *player.stopped;
    }
    result.strokes = player.drawn;
    result.seconds = log.Elapsed();
    // If nothing was drawn, lastStroke is still 0 and this is the whole game time.
    result.sinceLast = engine.GetTime().GameTime() - lastStroke;
  }
  // The inner block has closed, so the engine is destroyed before its folder is removed. A failed
  // removal goes into the ignored code and leaves the result as it is.
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  return result;
}

RunResult PlayStrokes(int level, const std::vector<app::Stroke>& strokes, const RunLimits& limits,
                      const std::filesystem::path& dataDir) {
  // Both lambdas refer to the caller's list without copying it, which works because PlayLevel
  // finishes before this function returns. Past the end they give no stroke and no delay.
  StrokeChooser fixed = [&strokes](int step, const HeroState&) -> std::optional<app::Stroke> {
    if (step >= static_cast<int>(strokes.size())) return std::nullopt;
    return strokes[step];
  };
  PressTimer timer = [&strokes](int step) {
    return step < static_cast<int>(strokes.size()) ? strokes[step].after : 0.0f;
  };
  return PlayLevel(level, fixed, limits, dataDir, timer);
}

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Win:
      return "win";
    case Outcome::Lose:
      return "lose";
    case Outcome::Frozen:
      return "frozen";
    case Outcome::Unfinished:
      return "unfinished";
    case Outcome::NotLoaded:
      return "not-loaded";
  }
  return "?";
}

std::string ToText(const RunResult& r) {
  std::ostringstream out;
  // Nine significant digits are enough to read a float back unchanged.
  out.precision(9);
  out << static_cast<int>(r.outcome) << ' ' << r.seconds << ' ' << r.stoppedAt.position.x << ' '
      << r.stoppedAt.position.y << ' ' << r.stoppedAt.velocity.x << ' ' << r.stoppedAt.velocity.y
      << ' ' << r.sinceLast << ' ' << r.strokes.size();
  for (const app::Stroke& s : r.strokes)
    out << ' ' << s.from.x << ' ' << s.from.y << ' ' << s.to.x << ' ' << s.to.y << ' ' << s.after;
  return out.str();
}

RunResult RunResultFromText(const std::string& text) {
  RunResult r;
  std::istringstream in(text);
  int outcome = static_cast<int>(Outcome::NotLoaded);
  size_t count = 0;
  in >> outcome >> r.seconds >> r.stoppedAt.position.x >> r.stoppedAt.position.y >>
      r.stoppedAt.velocity.x >> r.stoppedAt.velocity.y >> r.sinceLast >> count;
  // If one of the leading numbers is missing or malformed, the values read so far are dropped and
  // a default result is returned.
  if (!in) return RunResult{};
  r.outcome = static_cast<Outcome>(outcome);
  // The count comes just before the strokes, five numbers for each, so a count of 2 is followed by
  // ten numbers.
  for (size_t i = 0; i < count && in; ++i) {
    app::Stroke s;
    in >> s.from.x >> s.from.y >> s.to.x >> s.to.y >> s.after;
    r.strokes.push_back(s);
  }
  return r;
}

}  // namespace levels
