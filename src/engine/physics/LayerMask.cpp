/*
 * Builds layer bit masks from names, leaving the name lookups to Layers.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/Layers.h"

namespace engine {

int LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  unsigned mask = 0;
  for (std::string_view name : layerNames) {
    int layer = Layers::NameToLayer(name);
    if (layer < 0) {
      LogWarning("Unknown layer name: " + std::string(name));
      continue;
    }
    // Layers 6 and 8 give 0x40 | 0x100 = 320. The unsigned shift keeps layer 31 well defined.
    mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

int LayerMask::NameToLayer(std::string_view layerName) { return Layers::NameToLayer(layerName); }

const std::string& LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

}  // namespace engine
