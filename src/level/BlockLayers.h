#pragma once
#include "engine/physics/LayerMask.h"

// The physics layers and tags that blocks are put on, looked up by name in the layer table.
class BlockLayers {
 public:
  // Tags read by the bubble and the elements.
  static constexpr const char* GROUND_TAG = "Ground";
  static constexpr const char* ONE_WAY_TAG = "One-way Ground";
  static constexpr const char* DEADLY_TAG = "Deadly";
  static constexpr const char* GHOST_TAG = "Deadly/Ghost";
  static constexpr const char* STICKY_SPECIAL_TAG = "StickySpecial";
  static constexpr const char* WATER_TAG = "Water";

  static int Ground();
  static int Deadly();
  static int Water();
  static int OneWay();
  static int Goal();
  static int Pickup();
  static int Decoration();

  static engine::LayerMask GroundMask() { return MaskOf(Ground()); }
  static engine::LayerMask DeadlyMask() { return MaskOf(Deadly()); }
  static engine::LayerMask WaterMask() { return MaskOf(Water()); }

 private:
  static int Find(const char* name);
  static engine::LayerMask MaskOf(int layer) { return layer < 0 ? 0 : (1 << layer); }
};
