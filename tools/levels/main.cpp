// ferrowick-levels: the level tools. Run with no arguments for the usage.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levels/Solver.h"
#include "tools/levels/Validator.h"

namespace {

// The usage text below spells out 200 by hand, so a change here has to be made there too.
constexpr int kTotalLevels = 200;

const char* const kUsage =
    "Usage: ferrowick-levels validate [FIRST [LAST]]\n"
    "         every level from FIRST to LAST (default 1 to 200) loads, is complete,\n"
    "         and keeps its hazards and moving objects inside every supported screen\n"
    "       ferrowick-levels solve LEVEL [--samples N] [--strokes N] [--hint-strokes N]\n"
    "                              [--seed N] [--json]\n"
    "         searches the strokes a player could draw: winnable, solution density,\n"
    "         strokes needed and the most forgiving winning stroke set (of at least\n"
    "         --hint-strokes strokes when one is found)\n"
    "       ferrowick-levels check LEVEL... [--trials N]\n"
    "         plays each level's hint strokes exactly and with their ends moved\n"
    "         by up to 0.1 units\n"
    "       ferrowick-levels play LEVEL [X0,Y0,X1,Y1[@AFTER]]...\n"
    "         plays the given strokes (default: the hints), each at the next freeze or\n"
    "         AFTER game seconds after the one before, and says where the hero was\n"
    "Every command uses all cores (FERROWICK_JOBS=N sets how many).\n";

// Succeeds only when the whole text is a number: std::stoi stops at the first character it can't
// use, so "12x" gives used 2 against a size of 3 and is refused. By then value already holds 12,
// so callers may rely on value only after a true result.
bool ParseInt(const std::string& text, int& value) {
  try {
    size_t used = 0;
    value = std::stoi(text, &used);
    return used == text.size();
  } catch (...) {
    // std::stoi throws both for text without a number and for one too large for an int; either way
    // value keeps what it had.
    return false;
  }
}

// Returns the exit code, as the other commands do: 0 for a good result, 1 for a bad one, 2 for
// arguments it can't use.
int Validate(const std::vector<std::string>& args) {
  int first = 1, last = kTotalLevels;
  // The order of these tests matters. The numbers are parsed first; then, with one argument, the
  // comma expression sets last to first and yields false, so it never rejects anything itself;
  // only then are the ranges tested. "validate 12" thus checks 12 to 12, while "validate 201"
  // fails on last > 200 and "validate 5 3" on first > last.
  if (args.size() > 2 || (args.size() >= 1 && !ParseInt(args[0], first)) ||
      (args.size() == 2 && !ParseInt(args[1], last)) ||
      (args.size() == 1 && (last = first, false)) || first < 1 || last > kTotalLevels ||
      first > last) {
    std::cerr << kUsage;
    return 2;
  }
  // A local called levels doesn't hide the namespace in levels::ValidateLevels, since a name
  // before :: is looked up only among namespaces and types.
  std::vector<int> levels;
  for (int n = first; n <= last; ++n) levels.push_back(n);
  std::vector<levels::Fault> faults = levels::ValidateLevels(levels);
  for (const levels::Fault& fault : faults)
    std::cout << "Level " << fault.level << ": " << fault.message << "\n";
  std::cout << levels.size() << " levels checked, " << faults.size() << " faults\n";
  return faults.empty() ? 0 : 1;
}

int Solve(const std::vector<std::string>& args) {
  levels::SolveOptions options;
  int level = 0;
  bool json = false;
  for (size_t i = 0; i < args.size(); ++i) {
    int value = 0;
    // Looks ahead at the next argument, so that an option with a missing or malformed number
    // matches no branch below and ends in the usage error.
    bool hasValue = i + 1 < args.size() && ParseInt(args[i + 1], value);
    if (args[i] == "--json") {
      json = true;
    } else if (args[i] == "--samples" && hasValue && value > 0) {
      // The extra ++i steps over the number just used; without it the next round would take that
      // number for the level.
      options.samples = value, ++i;
    } else if (args[i] == "--strokes" && hasValue && value > 0) {
      options.maxStrokes = value, ++i;
    } else if (args[i] == "--hint-strokes" && hasValue && value > 0) {
      options.solutionStrokes = value, ++i;
    } else if (args[i] == "--seed" && hasValue) {
      // Zero and negative seeds are accepted, unlike the counts above; the cast wraps, so -1
      // becomes 18446744073709551615.
      options.seed = static_cast<uint64_t>(value), ++i;
    } else if (level == 0 && ParseInt(args[i], value) && value >= 1 && value <= kTotalLevels) {
      // The test parses args[i] into value again, replacing the number looked ahead at. In "solve
      // 7 12" value is first 12, then 7; the 12 is refused in the next round because level is no
      // longer 0.
      level = value;
    } else {
      std::cerr << "ferrowick-levels: unexpected \"" << args[i] << "\"\n" << kUsage;
      return 2;
    }
  }
  // 0 can stand for "no level given" because the loop accepts only 1 to 200.
  if (level == 0) {
    std::cerr << kUsage;
    return 2;
  }
  levels::SolveReport report = levels::Solve(level, options);
  // With --json nothing but the report goes to standard output, so another program can parse it;
  // the exit code is the same either way.
  if (json) {
    std::cout << levels::ToJson(report) << "\n";
  } else {
    std::cout << "Level " << level << ": " << (report.winnable ? "winnable" : "no win found")
              << "\n  density " << report.density << " (" << report.runs << " runs, "
              << report.seconds << " s)\n";
    if (report.winnable)
      std::cout << "  strokes needed " << report.strokesNeeded << "\n  solution "
                << levels::StrokesText(report.solution)
                << "\n  nudged by up to 0.1: " << report.tolerance.wins << " of "
                << report.tolerance.trials << " win\n";
  }
  return report.winnable ? 0 : 1;
}

int Check(const std::vector<std::string>& args) {
  levels::SolveOptions options;
  std::vector<int> levels;
  for (size_t i = 0; i < args.size(); ++i) {
    int value = 0;
    if (args[i] == "--trials" && i + 1 < args.size() && ParseInt(args[i + 1], value) && value > 0) {
      // Options are gathered before any level is played, so --trials counts for levels named
      // before it as well.
      options.trials = value, ++i;
    } else if (ParseInt(args[i], value) && value >= 1 && value <= kTotalLevels) {
      levels.push_back(value);
    } else {
      std::cerr << "ferrowick-levels: unexpected \"" << args[i] << "\"\n" << kUsage;
      return 2;
    }
  }
  if (levels.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  int failed = 0;
  for (int level : levels) {
    std::vector<app::Stroke> hints = levels::HintStrokes(level);
    // Runs even when the level has no hints, because the line printed below needs its numbers; ok
    // is false for such a level whatever they are.
    levels::Tolerance t = levels::MeasureTolerance(level, hints, options);
    // Forgiving: at least 8 in 10 nudged replays win.
    bool ok = !hints.empty() && t.exactWins && t.wins * 10 >= t.trials * 8;
    // The test for ok stays in whole numbers: of 20 trials, 16 wins give 160 >= 160 and pass,
    // while 15 give 150 and fail. A level whose exact hints lose fails however many nudged replays
    // win.
    failed += !ok;
    std::cout << "Level " << level << ": hints " << (t.exactWins ? "win" : "do not win")
              << ", nudged " << t.wins << " of " << t.trials << " win"
              << (ok ? "" : "  <- not forgiving") << "\n";
  }
  return failed == 0 ? 0 : 1;
}

// X0,Y0,X1,Y1 or X0,Y0,X1,Y1@AFTER
bool ParseStroke(const std::string& text, app::Stroke& stroke) {
  std::istringstream in(text);
  char c1 = 0, c2 = 0, c3 = 0, at = 0;
  in >> stroke.from.x >> c1 >> stroke.from.y >> c2 >> stroke.to.x >> c3 >> stroke.to.y;
  // The separators are read as plain characters, so they have to be compared here; "0;0;1;1" would
  // otherwise pass as a stroke.
  if (!in || c1 != ',' || c2 != ',' || c3 != ',') return false;
  // Finding nothing more is the normal case: the read fails at the end of the text and
  // stroke.after keeps its default.
  if (in >> at) {
    if (at != '@' || !(in >> stroke.after) || stroke.after < 0) return false;
  }
  // Reading the last number runs into the end of the text and sets eof, so anything left over
  // shows up here: "0,0,1,1@2" passes, "0,0,1,1@2x" stops at the x and is refused.
  return in.eof();
}

int Play(const std::vector<std::string>& args) {
  int level = 0;
  if (args.empty() || !ParseInt(args[0], level) || level < 1 || level > kTotalLevels) {
    std::cerr << kUsage;
    return 2;
  }
  std::vector<app::Stroke> strokes;
  for (size_t i = 1; i < args.size(); ++i) {
    app::Stroke stroke;
    if (!ParseStroke(args[i], stroke)) {
      std::cerr << "ferrowick-levels: not a stroke: \"" << args[i] << "\"\n" << kUsage;
      return 2;
    }
    strokes.push_back(stroke);
  }
  // Only an empty list falls back to the hints; a malformed stroke has already ended the command
  // above.
  if (strokes.empty()) strokes = levels::HintStrokes(level);
  levels::Played played = levels::PlayAndWatch(level, strokes);
  for (size_t i = 0; i < played.heroAtStroke.size(); ++i) {
    const levels::HeroState& hero = played.heroAtStroke[i];
    // There can be more hero states than strokes played, so the index is checked before it is used
    // on run.strokes; a state past the end is a freeze for which no stroke remained.
    if (i < played.run.strokes.size())
      std::cout << "stroke " << i + 1 << " " << levels::StrokesText({played.run.strokes[i]});
    else
      std::cout << "frozen, no stroke left";
    std::cout << ": hero at (" << hero.position.x << ", " << hero.position.y << "), moving ("
              << hero.velocity.x << ", " << hero.velocity.y << ")\n";
  }
  std::cout << levels::OutcomeName(played.run.outcome) << " after " << played.run.seconds
            << " s\n";
  return played.run.outcome == levels::Outcome::Win ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  std::string command = args.front();
  // Drops the command's name, so that args[0] is the first real argument in each command function.
  args.erase(args.begin());
  if (command == "validate") return Validate(args);
  if (command == "solve") return Solve(args);
  if (command == "check") return Check(args);
  if (command == "play") return Play(args);
  std::cerr << "ferrowick-levels: unknown command \"" << command << "\"\n" << kUsage;
  return 2;
}
