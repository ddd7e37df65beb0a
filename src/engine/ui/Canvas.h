#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

enum class RenderMode { screenSpaceOverlay, worldSpace };

// The root of a tree of UI elements, drawn by the UI after every camera (screen space) or in the
// world like a sprite (world space). A screen-space root canvas sizes its rectangle to the screen
// divided by its scale factor (set by a CanvasScaler on the same object) and sits at the screen's
// centre, so world units under it are screen pixels. Root canvases draw in order of sortingOrder
// (then of being enabled), later ones on top, and pointers hit the topmost element first.
// A canvas under another one belongs to it, unless overrideSorting gives it its own order;
// disabling any canvas hides its whole tree and takes it out of hit testing.
class Canvas : public UIBehaviour {
 public:
  RenderMode renderMode = RenderMode::screenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;               // nested canvases only
  std::string sortingLayerName = "UI";        // world-space canvases: their sorting layer
  Ref<Camera> worldCamera;                    // world-space canvases: the camera pointers see them with (null: main)
  float scaleFactor = 1;                      // canvas units to screen pixels; a CanvasScaler sets it
  float referencePixelsPerUnit = 100;         // sprite pixels per canvas unit at a sprite's own pixelsPerUnit 100

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  const Canvas* rootCanvas() const;
  // The order this canvas is drawn in: its own when it is a root or overrides, else its root's.
  int effectiveSortingOrder() const;

  // Screen pixels to this canvas's world space and back; false when no camera sees a world-space canvas.
  bool ScreenToWorld(Vector2 screen, Vector2& world) const;
  bool WorldToScreen(Vector2 world, Vector2& screen) const;

  // Screen-space roots: sizes, places and scales the rectangle to cover the screen now (the
  // layout pass does it every frame; this is for code that reads sizes before the first frame).
  void UpdateCanvasRect();

  // Live canvases in the order they were enabled.
  static const std::vector<Canvas*>& allCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class UISystem;
  friend class UIWalker;
  Camera* EventCamera() const;
  void DriveRoot();
  static void ClearRegistry();
};

}  // namespace engine::ui
