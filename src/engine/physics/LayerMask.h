#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as a 32-bit mask (bit n = layer n), convertible to and from int as masks are
// passed around as plain ints.
struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer & 1u) != 0;
  }

  // Mask of the named layers. An unknown name is logged and adds nothing.
  static int GetMask(std::initializer_list<std::string_view> layerNames);
  template <typename... Names>
  static int GetMask(const Names&... layerNames) {
    return GetMask({std::string_view(layerNames)...});
  }
  static int NameToLayer(std::string_view layerName);
  static const std::string& LayerToName(int layer);
};

}  // namespace engine
