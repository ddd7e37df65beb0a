#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

// Runs the UI inside the engine's frame: at Engine::beforeUpdate it lays every canvas out
// (canvas sizes, anchors, content size fitters, layout groups, slider visuals), lets the current
// EventSystem turn the frame's input into events, and updates the controls' looks; when a picture
// is drawn (Graphics::onBuildDrawList) it lays out again and adds every visible graphic as draw
// items: screen-space items for overlay canvases, world items for world-space ones.
// Hooked by the first canvas, selectable or event system that is enabled.
class UISystem {
 public:
  static void EnsureHooked();
  // Lays out every canvas now.
  static void UpdateLayout();
  // Every raycast target under a screen point, topmost first: higher canvas sorting order first,
  // then what is drawn later. Skips graphics whose canvas groups do not block raycasts and
  // points clipped away by a RectMask2D.
  static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
  // The first of those (an invalid result when there is none), without making the list.
  static RaycastResult RaycastFirst(Vector2 screenPoint);
  // The UI's draw items for one picture.
  static void AddDrawItems(DrawList& list);
  // The sorting layer screen-space UI items carry ("UI").
  static int ScreenSortingLayer();

 private:
  static void BeforeUpdate();
  static void UpdateSelectables();
};

}  // namespace engine::ui
