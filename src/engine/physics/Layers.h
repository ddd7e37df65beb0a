#pragma once
#include <array>
#include <string>
#include <string_view>

namespace engine {

// The 32 named layers of the game. Index 0..31 is what GameObject::layer() holds; a name may be
// empty for an unused slot. Configured once at start-up; the defaults are the game's own table.
class Layers {
 public:
  static constexpr int COUNT = 32;
  static constexpr int DEFAULT = 0;
  static constexpr int IGNORE_RAYCAST = 2;

  // Name of a layer, "" for an unused slot or an index out of range.
  static const std::string& LayerToName(int layer);
  // Index of a named layer, -1 when no layer has that name.
  static int NameToLayer(std::string_view name);

  // Replaces the whole table. Names must be unique (empty slots excepted); a duplicate is logged
  // and the table left as it was.
  static bool Configure(const std::array<std::string, COUNT>& names);
  static void ResetToDefaults();
  static const std::array<std::string, COUNT>& DefaultNames();
};

}  // namespace engine
