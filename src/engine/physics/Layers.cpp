/*
 * Maps layer numbers to names and back through one process-wide table, which starts as a copy of
 * the defaults and can be replaced as a whole.
 */
#include "engine/physics/Layers.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// The first six slots follow the engine convention the content was authored with; the rest are
// the game's physics layers.
const std::array<std::string, Layers::COUNT>& Defaults() {
  // The 16 names fill slots 0 to 15, so "Ground" is 6; the other 16 slots are empty strings.
  static const std::array<std::string, Layers::COUNT> names = {
      "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI",
      "Ground", "Deadly", "Bubble", "Canvas", "Goal", "Pickup", "OneWay", "Background", "Decoration", "Comic",
  };
  return names;
}

std::array<std::string, Layers::COUNT>& Table() {
  static std::array<std::string, Layers::COUNT> table = Defaults();
  return table;
}
}  // namespace

const std::string& Layers::LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= COUNT) return none;
  // The reference points into the live table, so a later Configure changes the text it shows.
  return Table()[layer];
}

int Layers::NameToLayer(std::string_view name) {
  // Without this an empty name would match the first unused slot, 3 in the defaults.
  if (name.empty()) return -1;
  const auto& t = Table();
  for (int i = 0; i < COUNT; ++i)
    if (t[i] == name) return i;
  return -1;
}

bool Layers::Configure(const std::array<std::string, COUNT>& names) {
  for (int i = 0; i < COUNT; ++i)
    for (int j = i + 1; j < COUNT; ++j)
      if (!names[i].empty() && names[i] == names[j]) {
        LogError("Duplicate layer name: " + names[i]);
        return false;
      }
  Table() = names;
  return true;
}

void Layers::ResetToDefaults() { Table() = Defaults(); }

const std::array<std::string, Layers::COUNT>& Layers::DefaultNames() { return Defaults(); }

}  // namespace engine
