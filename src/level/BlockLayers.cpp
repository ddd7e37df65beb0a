/*
 * Turns fixed layer names into layer indices, asking the layer table on each call.
 */
#include "level/BlockLayers.h"

#include "engine/physics/Layers.h"

int BlockLayers::Find(const char* name) {
  int layer = engine::Layers::NameToLayer(name);
  // An unknown name falls back to the default layer, so a mask built from it covers that layer and
  // is not empty.
  return layer < 0 ? engine::Layers::DEFAULT : layer;
}

int BlockLayers::Ground() { return Find("Ground"); }
int BlockLayers::Deadly() { return Find("Deadly"); }
int BlockLayers::Water() { return Find("Water"); }
int BlockLayers::OneWay() { return Find("OneWay"); }
int BlockLayers::Goal() { return Find("Goal"); }
int BlockLayers::Pickup() { return Find("Pickup"); }
int BlockLayers::Decoration() { return Find("Decoration"); }
