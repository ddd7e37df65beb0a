#pragma once
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// Clips the graphics below it to its rectangle (its axis-aligned bounds when turned), for
// drawing and for hit testing alike: scrolling lists behind a viewport.
class RectMask2D : public UIBehaviour {
 public:
  void Awake() override { RequireRectTransform(); }
};

}  // namespace engine::ui
