#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Log;

// The 32 named layers of a game, read from assets/Settings/Layers.json.
class Layers {
 public:
  static constexpr int kCount = 32;

  void Load(const std::filesystem::path& file, Log& log);
  // -1 for a name that no layer has.
  int IndexOf(std::string_view name) const;
  const std::string& NameOf(int index) const;
  void SetName(int index, std::string name);

 private:
  std::array<std::string, kCount> names_{"Default"};
};

// One layer's number, as an editor-set field that names it.
struct LayerIndex {
  int value = 0;
  bool operator==(const LayerIndex&) const = default;
};

// A set of layers, one bit per layer.
struct LayerMask {
  uint32_t value = 0;

  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
  bool operator==(const LayerMask&) const = default;
  // The mask of the named layers of the current engine; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static LayerMask Everything() { return {0xffffffffu}; }
};

}  // namespace engine
