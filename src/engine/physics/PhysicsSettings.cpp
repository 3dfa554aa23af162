/*
 * Reads the physics settings from a JSON file and keeps the table of which layers collide. Load
 * starts from a default-built PhysicsSettings and replaces one value at a time, so a rejected
 * value is logged and leaves its default while the other keys still count. LayersNamed turns the
 * ignore list's names into layer indices, and SetCollides turns those into cleared bits.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// Changes both halves of the table, so that Collides(a, b) and Collides(b, a) agree: for a = 2 and
// b = 5 these are bit 5 of row 2 and bit 2 of row 5. An index out of range is dropped without a
// word.
void CollisionMatrix::SetCollides(int a, int b, bool collides) {
  if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return;
  if (collides) {
    rows_[a] |= 1u << b;
    rows_[b] |= 1u << a;
  } else {
    rows_[a] &= ~(1u << b);
    rows_[b] &= ~(1u << a);
  }
}

namespace {

// Every layer index a name in the ignore list stands for; empty for an unknown name.
std::vector<int> LayersNamed(const nlohmann::json& name, const Layers& layers) {
  std::vector<int> found;
  if (!name.is_string()) return found;
  if (name.get<std::string>() == "*") {
    for (int i = 0; i < Layers::kCount; ++i) found.push_back(i);
  } else if (int i = layers.IndexOf(name.get<std::string>()); i >= 0) {
    found.push_back(i);
  }
  return found;
}

}  // namespace

PhysicsSettings PhysicsSettings::Load(const std::filesystem::path& file, const Layers& layers,
                                      Log& log) {
  PhysicsSettings settings;
  std::ifstream in(file);
  // A file that cannot be opened is no error: the defaults apply and nothing is logged.
  if (!in) return settings;
  const std::string where = file.string() + ": ";
  // The false turns exceptions off; broken JSON comes back as a discarded value, caught below.
  nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (data.is_discarded() || !data.is_object()) {
    log.Error(where + "not a JSON object; default physics settings used");
    return settings;
  }
  if (auto g = data.find("gravity"); g != data.end()) {
    // Bounded: an endless pull turns every velocity into NaN, which Box2D asserts on.
    auto component = [&](size_t i) {
      return (*g)[i].is_number() && std::fabs((*g)[i].get<double>()) <= 1e4;
    };
    // The size is tested first because component indexes the list without a check of its own.
    if (g->is_array() && g->size() == 2 && component(0) && component(1))
      settings.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>()};
    else
      log.Error(where + "\"gravity\" must be a list of 2 numbers from -10000 to 10000");
  }
  auto readCount = [&](const char* key, int& out) {
    auto it = data.find(key);
    if (it == data.end()) return;
    if (it->is_number_integer() && it->get<int>() > 0)
      out = it->get<int>();
    else
      log.Error(where + "\"" + key + "\" must be a whole number above 0");
  };
  readCount("velocityIterations", settings.velocityIterations);
  readCount("positionIterations", settings.positionIterations);
  if (auto q = data.find("queriesHitTriggers"); q != data.end()) {
    if (q->is_boolean())
      settings.queriesHitTriggers = q->get<bool>();
    else
      log.Error(where + "\"queriesHitTriggers\" must be true or false");
  }
  if (auto ignore = data.find("ignoreCollisions"); ignore != data.end()) {
    if (!ignore->is_array()) {
      log.Error(where + "\"ignoreCollisions\" must be a list of [layer, layer] pairs");
      // This is the last key read, so returning here skips no other setting.
      return settings;
    }
    for (size_t i = 0; i < ignore->size(); ++i) {
      const auto& pair = (*ignore)[i];
      // Anything but a two-element list gives an empty result, just as an unknown name does, so
      // one test below catches both.
      auto first =
          pair.is_array() && pair.size() == 2 ? LayersNamed(pair[0], layers) : std::vector<int>{};
      auto second =
          pair.is_array() && pair.size() == 2 ? LayersNamed(pair[1], layers) : std::vector<int>{};
      if (first.empty() || second.empty()) {
        log.Error(where + "ignoreCollisions/" + std::to_string(i) +
                  ": expected a pair of layer names (or \"*\")");
        continue;
      }
      // Pairs each layer of one side with each of the other: ["UI", "*"] clears UI against all 32
      // layers, itself included.
      for (int a : first)
        for (int b : second) settings.matrix.SetCollides(a, b, false);
    }
  }
  return settings;
}

}  // namespace engine
