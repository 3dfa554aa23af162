#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"

namespace engine {

namespace detail {
// Where the T part of each concrete type lies, or kNotA. A small table in
// front of the map answers the few types a walk meets most.
class CastOffsets {
 public:
  static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
  template <class Cast>
  std::ptrdiff_t Of(const std::type_info& type, Cast cast) {
    Entry& entry = recent_[(reinterpret_cast<uintptr_t>(&type) * 0x9E3779B97F4A7C15ull) >> 58];
    if (entry.type == &type) return entry.offset;
    auto [it, added] = all_.try_emplace(&type, kNotA);
    if (added) it->second = cast();
    entry = {&type, it->second};
    return it->second;
  }

 private:
  struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNotA;
  };
  std::array<Entry, 64> recent_{};
  std::unordered_map<const std::type_info*, std::ptrdiff_t> all_;
};
}  // namespace detail

// dynamic_cast from a component, remembered per concrete type. Our type
// comparisons fall back to comparing type names, and scene walks cast every
// component of every object they pass; a concrete type fixes where its T
// part lies, so one real cast per type is enough.
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (std::is_same_v<std::remove_cv_t<T>, Component>) {
    return component;
  } else {
    if (!component) return nullptr;
    thread_local detail::CastOffsets offsets;
    char* base = reinterpret_cast<char*>(component);
    std::ptrdiff_t offset = offsets.Of(typeid(*component), [&]() -> std::ptrdiff_t {
      T* cast = dynamic_cast<T*>(component);
      return cast ? reinterpret_cast<char*>(cast) - base : detail::CastOffsets::kNotA;
    });
    return offset == detail::CastOffsets::kNotA ? nullptr : reinterpret_cast<T*>(base + offset);
  }
}

}  // namespace engine
