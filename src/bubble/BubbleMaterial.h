#pragma once
#include "engine/core/Math.h"

// A colour shared by every renderer of one kind of the bubble's look (its slime, its trail, its
// drips), multiplied into their own colours when they draw. The bubble's animation sets it each
// frame; it is put back to white when the bubble goes, so a later bubble starts from plain colours.
struct BubbleMaterial {
  engine::Color tintColor = engine::Color::white();  // slime and particles
  engine::Color color = engine::Color::white();      // the trail

  void Reset() {
    tintColor = engine::Color::white();
    color = engine::Color::white();
  }
};
