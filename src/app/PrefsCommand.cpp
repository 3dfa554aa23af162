#include "app/PrefsCommand.h"

#include <charconv>
#include <cstdio>
#include <iostream>
#include <sstream>

#include "engine/core/AppSettings.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"

namespace app {

namespace {

std::string Show(const engine::Preferences::Value& value) {
  if (const int* i = std::get_if<int>(&value)) return std::to_string(*i);
  if (const float* f = std::get_if<float>(&value)) {
    std::ostringstream out;
    out << *f;
    return out.str();
  }
  return std::get<std::string>(value);
}

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

int Fail(const std::string& message) {
  std::cerr << "ferrowick prefs: " << message << "\n";
  return 2;
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir) {
  enum class Type { Int, Float, String } type = Type::Int;
  std::vector<std::string> words;
  for (const std::string& arg : args) {
    if (arg == "--float") {
      type = Type::Float;
    } else if (arg == "--string") {
      type = Type::String;
    } else {
      words.push_back(arg);
    }
  }

  engine::AppSettings settings = engine::AppSettings::ForDataDir(dataDir);
  engine::Log log;
  engine::Preferences prefs(settings.dataDir / "prefs.db", log);

  if (words.empty()) {
    for (const auto& entry : prefs.All()) std::cout << entry.key << "=" << Show(entry.value) << "\n";
    return 0;
  }
  if (words[0] == "get" && words.size() == 2) {
    for (const auto& entry : prefs.All())
      if (entry.key == words[1]) {
        std::cout << Show(entry.value) << "\n";
        return 0;
      }
    return Fail("no key \"" + words[1] + "\"");
  }
  if (words[0] == "set" && words.size() == 3) {
    const std::string& key = words[1];
    const std::string& text = words[2];
    switch (type) {
      case Type::Int: {
        int value = 0;
        if (!ParseNumber(text, value)) return Fail("\"" + text + "\" is not a whole number");
        prefs.SetInt(key, value);
        break;
      }
      case Type::Float: {
        float value = 0;
        if (!ParseNumber(text, value)) return Fail("\"" + text + "\" is not a number");
        prefs.SetFloat(key, value);
        break;
      }
      case Type::String: prefs.SetString(key, text); break;
    }
    prefs.Save();
    return prefs.PendingChanges() == 0 ? 0 : Fail("could not save " + prefs.File().string());
  }
  return Fail("usage: ferrowick prefs [get KEY | set KEY VALUE [--float|--string]] [--data-dir DIR]");
}

}  // namespace app
