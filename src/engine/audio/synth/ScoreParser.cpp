/*
 * Turns a JSON sound description into a Score of instruments and timed notes, and throws a
 * SynthError naming the place when something in it is wrong. ParseScore settles the tempo and any
 * fixed length first, because tracks are measured in beats and may be repeated to fill that
 * length. Instruments come next, since tracks refer to them by name. Each track's pattern is then
 * split into steps, and the steps are repeated and turned into notes. Last come the final length
 * and a check of what rendering would cost.
 */
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "engine/audio/synth/Score.h"
#include "engine/audio/synth/Tail.h"

namespace engine::synth {

namespace {

using nlohmann::json;

// Ten times what any of our sounds needs; a clip of a minute is 21 MB of samples.
constexpr double kLongestSound = 60;
// Limits the repeats and steps of one track as well as the notes of the whole score. It is a
// double because the counts are compared before they are converted to int.
constexpr double kMostNotes = 100000;
constexpr size_t kMostHarmonics = 32;
constexpr size_t kMostPitches = 16;
constexpr double kMostWork = 20000;  // oscillator-seconds
const char* const kTooLong = "the sound would last longer than 60 seconds";

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw SynthError(where + ": " + what);
}

// Typos in a hand-written description are caught instead of silently ignored.
void CheckKeys(const json& object, const std::string& where,
               std::initializer_list<std::string_view> known) {
  if (!object.is_object()) Fail(where, "expected an object");
  for (const auto& [key, value] : object.items())
    if (std::find(known.begin(), known.end(), key) == known.end())
      Fail(where, "unknown field \"" + key + "\"");
}

// Every number a description gives is bounded, so that no size, loop or
// conversion it drives can run away.
struct Range {
  double lo, hi;
};
// The default for Number; the fields read with it are clamped to their real range afterwards, so a
// pan of 5 becomes 1 instead of an error.
constexpr Range kAny{-1e6, 1e6};
constexpr Range kSeconds{0, 10};
constexpr Range kGain{0, 10};

float Checked(const json& value, Range range, const std::string& where) {
  if (!value.is_number()) Fail(where, "expected a number");
  double number = value.get<double>();
  // Written as a negation so that NaN, for which both comparisons are false, is refused too.
  if (!(number >= range.lo && number <= range.hi)) {
    std::ostringstream text;
    text << "must be from " << range.lo << " to " << range.hi;
    Fail(where, text.str());
  }
  return static_cast<float>(number);
}

// A missing key gives the fallback unchecked. An empty where stands for the top level, so the
// error names "bpm" there but "tracks/0/step" inside a track.
float Number(const json& object, const char* key, float fallback, const std::string& where,
             Range range = kAny) {
  auto value = object.find(key);
  if (value == object.end()) return fallback;
  return Checked(*value, range, where.empty() ? key : where + "/" + key);
}

// The key must be present: indexing a const object with a missing key is undefined, so callers
// test contains first.
std::pair<float, float> Pair(const json& object, const char* key, const std::string& where,
                             Range first, Range second) {
  const json& value = object[key];
  if (!value.is_array() || value.size() != 2) Fail(where + "/" + key, "expected two numbers");
  return {Checked(value[0], first, where + "/" + key + "/0"),
          Checked(value[1], second, where + "/" + key + "/1")};
}

Sweep ReadSweep(const json& object, const char* key, const std::string& where) {
  constexpr Range kHertz{10, 100000};  // a glide from 0 Hz has no way up
  // Both ends stay 0 here, which Sweep::Set reports as not set. A single number below becomes a
  // sweep that stays at one cutoff.
  if (!object.contains(key)) return {};
  if (object[key].is_number()) {
    float cutoff = Checked(object[key], kHertz, where + "/" + key);
    return {cutoff, cutoff};
  }
  auto [from, to] = Pair(object, key, where, kHertz, kHertz);
  return {from, to};
}

// "C4" is 261.63 Hz; sharps "#", flats "b".
std::optional<int> MidiNote(std::string_view name) {
  // Semitones above C, because octave numbers change at C and not at A.
  static const int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kOffsets[name[0] - 'A'];
  size_t i = 1;
  if (name[i] == '#')
    semitone++, i++;
  else if (name[i] == 'b')
    semitone--, i++;
  // Exactly one octave digit must be left, so "C10" and "C#" are refused. The length is tested
  // first, which keeps name[i] inside the text.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
  // "C4" gives (4 + 1) * 12 + 0 = 60 and "A4" gives 60 + 9 = 69, the note Frequency maps to 440
  // Hz.
  return (name[i] - '0' + 1) * 12 + semitone;
}

float Frequency(int midi) {
  return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

// Intervals are semitones above the root: "A3:m7" has root 57 and sounds 57, 60, 64 and 67. The
// transparent comparison allows lookups by string_view.
const std::map<std::string, std::vector<int>, std::less<>>& ChordShapes() {
  static const std::map<std::string, std::vector<int>, std::less<>> shapes{
      {"", {0, 4, 7}},
      {"maj", {0, 4, 7}},
      {"m", {0, 3, 7}},
      {"5", {0, 7}},
      {"7", {0, 4, 7, 10}},
      {"maj7", {0, 4, 7, 11}},
      {"m7", {0, 3, 7, 10}},
      {"6", {0, 4, 7, 9}},
      {"m6", {0, 3, 7, 9}},
      {"9", {0, 4, 7, 10, 14}},
      {"maj9", {0, 4, 7, 11, 14}},
      {"m9", {0, 3, 7, 10, 14}},
      {"add9", {0, 4, 7, 14}},
      {"sus2", {0, 2, 7}},
      {"sus4", {0, 5, 7}},
      {"dim", {0, 3, 6}}};
  return shapes;
}

// One sounding part of a step: "x", "E4" or a chord "A3:m7"; transposed by semitones.
void AddPitches(std::string_view part, const Instrument& instrument, int transpose,
                std::vector<float>& out, const std::string& where) {
  // An "x" takes its pitch in Hz, so transposing multiplies it: 12 semitones double it. Named
  // notes add the semitones to their note number instead.
  float shift = std::pow(2.0f, transpose / 12.0f);
  if (part == "x") {
    out.push_back(instrument.pitch * shift);
    return;
  }
  size_t colon = part.find(':');
  // Without a colon the count is npos, so the whole part is read as the note.
  auto root = MidiNote(part.substr(0, colon));
  if (!root) Fail(where, "unknown note \"" + std::string(part) + "\"");
  if (colon == std::string_view::npos) {
    out.push_back(Frequency(*root + transpose));
    return;
  }
  auto shape = ChordShapes().find(part.substr(colon + 1));
  if (shape == ChordShapes().end()) Fail(where, "unknown chord \"" + std::string(part) + "\"");
  for (int interval : shape->second) out.push_back(Frequency(*root + interval + transpose));
}

std::string PatternText(const json& track, const std::string& where) {
  if (!track.contains("pattern")) Fail(where, "a track needs a \"pattern\"");
  const json& pattern = track["pattern"];
  if (pattern.is_string()) return pattern.get<std::string>();
  if (!pattern.is_array()) Fail(where + "/pattern", "expected a string or a list of strings");
  std::string joined;
  for (const auto& line : pattern) {
    if (!line.is_string()) Fail(where + "/pattern", "expected a string or a list of strings");
    // The space keeps the last step of one line apart from the first step of the next.
    joined += line.get<std::string>() + " ";
  }
  return joined;
}

Instrument ReadInstrument(const json& object, const std::string& where) {
  CheckKeys(
      object, where,
      {"wave", "harmonics", "fm", "detune", "attack", "decay", "sustain", "release", "bend",
       "bendTime", "vibrato", "tremolo", "lowpass", "highpass", "pitch", "gain", "pan", "echo"});
  Instrument in;
  if (object.contains("wave")) {
    static const std::map<std::string, Wave, std::less<>> waves{{"sine", Wave::Sine},
                                                                {"triangle", Wave::Triangle},
                                                                {"square", Wave::Square},
                                                                {"saw", Wave::Saw},
                                                                {"noise", Wave::Noise}};
    const json& wave = object["wave"];
    auto it = wave.is_string() ? waves.find(wave.get<std::string>()) : waves.end();
    if (it == waves.end()) Fail(where + "/wave", "expected sine, triangle, square, saw or noise");
    in.wave = it->second;
  }
  if (object.contains("harmonics")) {
    const json& list = object["harmonics"];
    if (!list.is_array() || list.empty()) Fail(where + "/harmonics", "expected a list of numbers");
    // The default single partial has to go first, or the listed ones would be added after it.
    in.harmonics.clear();
    if (list.size() > kMostHarmonics)
      Fail(where + "/harmonics", "at most " + std::to_string(kMostHarmonics) + " partials");
    for (size_t k = 0; k < list.size(); ++k)
      in.harmonics.push_back(
          Checked(list[k], {-10, 10}, where + "/harmonics/" + std::to_string(k)));
  }
  if (object.contains("fm"))
    std::tie(in.fmRatio, in.fmIndex) = Pair(object, "fm", where, {0, 100}, {-100, 100});
  if (object.contains("vibrato"))
    std::tie(in.vibratoRate, in.vibratoDepth) = Pair(object, "vibrato", where, {0, 100}, {-12, 12});
  if (object.contains("tremolo"))
    std::tie(in.tremoloRate, in.tremoloDepth) = Pair(object, "tremolo", where, {0, 100}, {0, 1});
  in.detuneCents = Number(object, "detune", 0, where, {-1200, 1200});
  in.attack = Number(object, "attack", in.attack, where, kSeconds);
  in.decay = std::max(0.001f, Number(object, "decay", in.decay, where, kSeconds));
  in.sustain = std::clamp(Number(object, "sustain", in.sustain, where), 0.0f, 1.0f);
  in.release = Number(object, "release", in.release, where, kSeconds);
  in.bend = Number(object, "bend", 0, where, {-48, 48});
  // Falls back to the decay read above, already raised to at least 0.001, so it has to be read
  // after it.
  in.bendTime = Number(object, "bendTime", in.decay, where, kSeconds);
  in.lowpass = ReadSweep(object, "lowpass", where);
  in.highpass = ReadSweep(object, "highpass", where);
  if (object.contains("pitch")) {
    const json& pitch = object["pitch"];
    // Text that is no note name leaves midi empty and, not being a number either, ends in the
    // error below.
    std::optional<int> midi = pitch.is_string() ? MidiNote(pitch.get<std::string>()) : std::nullopt;
    if (midi)
      in.pitch = Frequency(*midi);
    else if (pitch.is_number())
      in.pitch = Checked(pitch, {1, 20000}, where + "/pitch");
    else
      Fail(where + "/pitch", "expected a note name or a frequency");
  }
  in.gain = Number(object, "gain", 1, where, kGain);
  in.pan = std::clamp(Number(object, "pan", 0, where), -1.0f, 1.0f);
  in.echo = Number(object, "echo", 0, where, kGain);
  return in;
}

// A held step has an empty token: it takes up time but starts nothing. The holds are counted on
// the note they lengthen.
struct Step {
  std::string token;
  int holds = 0;
};

// Each word is one step; "-" holds the note before it for one more step.
std::vector<Step> SplitSteps(const std::string& text) {
  std::vector<Step> steps;
  // Index of the note a "-" would lengthen, or -1 at the start and after a rest. In "C4 - - . -"
  // the note gets two holds, and the last "-" is just one more silent step.
  int lastNote = -1;
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    if (word == "-") {
      if (lastNote >= 0) steps[lastNote].holds++;
      // The hold still takes a place in the list, because a step's index decides when it starts.
      steps.push_back({"", 0});
      continue;
    }
    steps.push_back({word, 0});
    lastNote = word == "." ? -1 : static_cast<int>(steps.size()) - 1;
  }
  return steps;
}

}  // namespace

Score ParseScore(const json& d) {
  CheckKeys(d, "sound", {"bpm", "bars", "length", "loop", "gain", "echo", "instruments", "tracks"});
  Score score;
  float bpm = Number(d, "bpm", 120, "", {0, 1000});
  // The range above lets 0 through, and the next line divides by it.
  if (bpm <= 0) Fail("bpm", "must be above 0");
  double beat = 60.0 / bpm;
  score.gain = Number(d, "gain", score.gain, "", kGain);
  if (d.contains("echo")) {
    CheckKeys(d["echo"], "echo", {"time", "feedback"});
    score.echo = {Number(d["echo"], "time", 0.25f, "echo", kSeconds),
                  std::clamp(Number(d["echo"], "feedback", 0.3f, "echo"), 0.0f, 0.95f)};
  }
  // 0 means that the length follows from the notes, which is why a given length of 0 is refused
  // below.
  double fixedLength = 0;
  // Bars have four beats: 8 bars at 120 bpm last 8 * 4 * 0.5 = 16 seconds. When both fields are
  // given, bars wins.
  if (d.contains("bars"))
    fixedLength = Number(d, "bars", 0, "", {0, 1000}) * 4 * beat;
  else if (d.contains("length"))
    fixedLength = Number(d, "length", 0, "", {0, kLongestSound});
  if (d.contains("bars") || d.contains("length")) {
    const char* key = d.contains("bars") ? "bars" : "length";
    if (fixedLength <= 0) Fail(key, "must be above 0");
    if (fixedLength > kLongestSound) Fail(key, kTooLong);
  }
  // Music measured in bars loops unless "loop" says otherwise; other sounds do not.
  score.loop = d.contains("bars");
  if (d.contains("loop")) {
    if (!d["loop"].is_boolean()) Fail("loop", "expected true or false");
    score.loop = d["loop"].get<bool>();
  }

  std::map<std::string, int, std::less<>> names;
  if (!d.contains("instruments") || !d["instruments"].is_object() || d["instruments"].empty())
    Fail("instruments", "expected an object of named instruments");
  for (const auto& [name, object] : d["instruments"].items()) {
    // Taken before the push, so the size is the index the instrument is about to get.
    names[name] = static_cast<int>(score.instruments.size());
    score.instruments.push_back(ReadInstrument(object, "instruments/" + name));
  }

  if (!d.contains("tracks") || !d["tracks"].is_array() || d["tracks"].empty())
    Fail("tracks", "expected a list of tracks");
  // Counts on across the tracks in order, so notes get different noise, yet the same description
  // gives the same seeds each time.
  uint32_t seed = 1;
  for (size_t t = 0; t < d["tracks"].size(); ++t) {
    const json& track = d["tracks"][t];
    std::string where = "tracks/" + std::to_string(t);
    CheckKeys(track, where,
              {"instrument", "pattern", "step", "start", "repeat", "transpose", "gain"});
    auto instrument = track.contains("instrument") && track["instrument"].is_string()
                          ? names.find(track["instrument"].get<std::string>())
                          : names.end();
    if (instrument == names.end()) Fail(where + "/instrument", "no such instrument");
    const Instrument& in = score.instruments[instrument->second];
    double step = Number(track, "step", 1, where, {0, 1000}) * beat;
    double start = Number(track, "start", 0, where, {0, 100000}) * beat;
    // A step of 0 would make patternLength 0, and the repeat count divides by it.
    if (step <= 0) Fail(where + "/step", "must be above 0");
    int transpose = static_cast<int>(Number(track, "transpose", 0, where, {-48, 48}));
    float gain = Number(track, "gain", 1, where, kGain);
    std::vector<Step> steps = SplitSteps(PatternText(track, where));
    if (steps.empty()) Fail(where + "/pattern", "is empty");
    double patternLength = steps.size() * step;
    // Counted as a double: a tiny step asks for more repeats than an int holds.
    double repeats = 1;
    // Without "repeat", a fixed length is filled: 16 seconds, a start at 2 and a pattern of 4 give
    // 14 / 4 = 3.5, so 4 repeats. The small subtraction keeps a rounding error from turning an
    // exact 4 into 5. With neither, the pattern plays once.
    if (track.contains("repeat"))
      repeats = std::floor(Number(track, "repeat", 1, where, {0, kMostNotes}));
    else if (fixedLength > 0)
      repeats = std::max(1.0, std::ceil((fixedLength - start) / patternLength - 1e-9));
    // Has to come before the conversion to int, which is in range only because of this limit.
    if (repeats * static_cast<double>(steps.size()) > kMostNotes)
      Fail(where, "more than " + std::to_string(static_cast<int>(kMostNotes)) + " steps");
    int repeat = static_cast<int>(repeats);

    for (int r = 0; r < repeat; ++r) {
      for (size_t s = 0; s < steps.size(); ++s) {
        const Step& st = steps[s];
        if (st.token.empty() || st.token == ".") continue;
        Note note;
        note.instrument = instrument->second;
        // Worked out from the indexes instead of added up step by step, so rounding errors do not
        // pile up over a long track.
        note.start = start + r * patternLength + s * step;
        // With steps of 0.25 seconds, "C4 - -" lasts (1 + 2) * 0.25 = 0.75 seconds.
        note.duration = (1 + st.holds) * step;
        note.seed = seed++;
        std::string_view token = st.token;
        if (size_t at = token.find('@'); at != std::string_view::npos) {
          try {
            note.velocity = std::stof(std::string(token.substr(at + 1)));
          } catch (const std::exception&) {
            // Text that stof cannot read becomes -1, so it meets the same error as a velocity out
            // of range.
            note.velocity = -1;
          }
          if (!(note.velocity >= 0 && note.velocity <= 10))
            Fail(where + "/pattern", "bad velocity in \"" + st.token + "\"");
          token = token.substr(0, at);
        }
        note.velocity *= gain;
        // The loop also runs when from equals the size, so "C4+" yields an empty last part, which
        // AddPitches refuses. After the last real part, from is one past the size and the loop
        // ends.
        for (size_t from = 0; from <= token.size();) {
          size_t plus = std::min(token.find('+', from), token.size());
          AddPitches(token.substr(from, plus - from), in, transpose, note.frequencies,
                     where + "/pattern");
          from = plus + 1;
        }
        if (note.frequencies.size() > kMostPitches)
          Fail(where + "/pattern",
               "more than " + std::to_string(kMostPitches) + " pitches in \"" + st.token + "\"");
        // Notes starting at or after the fixed end are dropped, with a margin for rounding. This
        // comes after the checks above, so mistakes in dropped steps are still reported.
        if (fixedLength > 0 && note.start >= fixedLength - 1e-9) continue;
        // The limit on steps holds for one track; this one holds for all tracks together.
        if (static_cast<double>(score.notes.size()) >= kMostNotes)
          Fail("tracks", "more than " + std::to_string(static_cast<int>(kMostNotes)) + " notes");
        score.notes.push_back(std::move(note));
      }
    }
  }

  score.length = fixedLength;
  // The latest end decides, not the last note to start: an early note may sound longer than those
  // after it.
  if (score.length <= 0)
    for (const Note& note : score.notes)
      score.length =
          std::max(score.length,
                   note.start + SoundingTime(score.instruments[note.instrument], note.duration));
  // Reached when the length was left to the notes and there are only rests or no repeats.
  if (score.length <= 0) Fail("tracks", "no note sounds");
  if (score.length > kLongestSound) Fail("tracks", kTooLong);
  // A clip that ends lets its echo ring out.
  bool echoes = std::any_of(score.instruments.begin(), score.instruments.end(),
                            [](const Instrument& in) { return in.echo > 0; });
  if (fixedLength <= 0 && echoes && score.echo.time > 0) {
    // Counts the repeats until the echo falls to a hundredth: feedback 0.3 gives 3.8, so 4, and at
    // 0.25 seconds each the clip grows by 1 second. High feedback is cut at 8 repeats, and the
    // lower bound of 0.01 avoids the logarithm of 0.
    double repeats = std::ceil(std::log(0.01) / std::log(std::max(score.echo.feedback, 0.01f)));
    score.length += score.echo.time * std::min(repeats, 8.0);
  }
  // What rendering costs: every oscillator of every note for as long as it sounds.
  double work = 0;
  for (const Note& note : score.notes) {
    const Instrument& in = score.instruments[note.instrument];
    // A detuned instrument runs two oscillators per partial: three pitches with four partials make
    // 3 * 4 * 2 = 24, so one second of that note costs 24.
    double oscillators = static_cast<double>(note.frequencies.size() * in.harmonics.size()) *
                         (in.detuneCents != 0 ? 2 : 1);
    // A note is charged for no more than the length of the clip.
    work += std::min(SoundingTime(in, note.duration), score.length) * oscillators;
  }
  if (work > kMostWork) Fail("tracks", "too many notes sounding at once to render");
  return score;
}

}  // namespace engine::synth
