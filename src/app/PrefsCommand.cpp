/*
 * Sorts the arguments into type flags and words, and the words choose between list, get and set.
 * The data folder and the store are checked before any of the three runs. Listing and get go
 * through the same escaping, so a value looks alike in both. A set changes the store through a
 * typed setter and counts as done only once Flush succeeds.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "engine/core/AppSettings.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace app {

namespace {

// One listing line per key, whatever the key or value hold: backslash, control
// characters and (in keys) "=" are escaped, so no stored text can forge a line.
std::string Escape(std::string_view text, bool isKey) {
  std::string out;
  for (char c : text) {
    // Plain char may be signed. Compared unsigned, bytes from 0x80 up, such as those of UTF-8
    // letters, are not taken for control characters and pass unchanged.
    unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '=' && isKey) {
      // Key a=b with value c=d lists as a\=b=c=d, so the first "=" without a backslash is the
      // separator. Values can therefore keep theirs bare.
      out += "\\=";
    } else if (byte < 0x20 || byte == 0x7f) {
      // Room for the backslash, the x, two digits and the terminating null: byte 0x1b becomes
      // \x1b.
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02x", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Show(const engine::Preferences::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    std::ostringstream out;
    // Default stream format, six significant digits: 0.5 prints as 0.5, and 1234567 as
    // 1.23457e+06.
    out << *f;
    return out.str();
  }
  return Escape(std::get<std::string>(value), false);
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up, so "12abc" fails although 12 was read. from_chars also refuses
  // leading spaces and a plus sign, and reports a number out of range through ec.
  return ec == std::errc() && end == text.data() + text.size();
}

// Status 2 for a command that is wrong, 1 for a store that cannot do what it asks.
int Fail(const std::string& message, int status = 2) {
  std::cerr << "ferrowick prefs: " << message << "\n";
  return status;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir) {
  enum class Type { Int, Float, String } type = Type::Int;
  std::vector<std::string> words;
  for (const std::string& arg : args) {
    // Type flags may stand anywhere among the words, and the last one wins. They matter only to
    // set, which stores an int without them.
    if (arg == "--float") {
      type = Type::Float;
    } else if (arg == "--string") {
      type = Type::String;
    } else {
      words.push_back(arg);
    }
  }
  bool list = words.empty();
  bool get = !list && words[0] == "get" && words.size() == 2;
  bool set = !list && words[0] == "set" && words.size() == 3;
  if (!list && !get && !set)
    return Fail(
        "usage: ferrowick prefs [get KEY | set KEY VALUE [--float|--string]] [--data-dir DIR]");

  engine::AppSettings settings = engine::AppSettings::ForDataDir(dataDir);
  if (auto problem = settings.FolderProblem()) return Fail(*problem, 1);
  engine::Log log;
  // A one-shot command can wait longer than a frame for a running game's commit.
  engine::PreferencesOptions options;
  options.busyTimeoutMs = 10000;
  engine::Preferences prefs(settings.dataDir / "prefs.db", log, options);
  // Checked before any command, so an unusable store gives status 1 instead of an empty listing or
  // a "no key" message.
  if (!prefs.Readable())
    return Fail("cannot use " + prefs.File().string() + ": " + prefs.Problem(), 1);

  if (list) {
    for (const auto& entry : prefs.All())
      std::cout << Escape(entry.key, true) << "=" << Show(entry.value) << "\n";
    return 0;
  }
  if (get) {
    for (const auto& entry : prefs.All())
      if (entry.key == words[1]) {
        std::cout << Show(entry.value) << "\n";
        return 0;
      }
    return Fail("no key \"" + Escape(words[1], true) + "\"");
  }
  const std::string& key = words[1];
  const std::string& text = words[2];
  switch (type) {
    case Type::Int: {
      int value = 0;
      // Parsing comes before the setter, so bad text changes no key.
      if (!ParseNumber(text, value))
        return Fail("\"" + Escape(text, false) + "\" is not a whole number");
      prefs.SetInt(key, value);
      break;
    }
    case Type::Float: {
      float value = 0;
      // from_chars accepts "nan" as a float, hence the extra test; "inf" gets through.
      if (!ParseNumber(text, value) || std::isnan(value))
        return Fail("\"" + Escape(text, false) + "\" is not a number");
      prefs.SetFloat(key, value);
      break;
    }
    case Type::String:
      prefs.SetString(key, text);
      break;
  }
  return prefs.Flush() ? 0 : Fail("could not save " + prefs.File().string(), 1);
}

}  // namespace app
