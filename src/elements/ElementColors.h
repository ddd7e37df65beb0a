#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

// The world colours the elements take on (the world theming plugs in here); unset or unknown
// keys give the elements' own colours.
class ElementColors {
 public:
  static constexpr engine::Color DEFAULT_LOCK = engine::Color::FromRGB(0xFFF1C9);

  static inline std::function<std::optional<engine::Color>(const std::string&)> currentColor;

  // The world's "lock" colour: keys, locks and the lock glyph's sparkles.
  static engine::Color Lock() {
    if (currentColor)
      if (std::optional<engine::Color> c = currentColor("lock")) return *c;
    return DEFAULT_LOCK;
  }
};
