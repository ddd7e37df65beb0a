#pragma once
#include "engine/core/Event.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

// The portrait layout's column on wide screens. On its first frame, when the screen is wider than
// widescreenAspect (width / height), it anchors its panel to the horizontal centre from bottom to
// top and makes it canvas height × widescreenAspect wide; then, wide screen or not, it raises
// OnInit so that elements sized from it (FitToCanvasWidth, pagers) can take its width. When the
// screen changes size it does so again (back to the panel's own layout on a screen not wide).
class WideScreenToggle : public UIBehaviour {
 public:
  // Shared by the wide-screen pieces; the camera's setting of the same name.
  static inline float widescreenAspect = 0.75f;
  static bool IsWideScreen();

  Event<> OnInit;

  bool initialized() const { return _initialized; }
  // Fits the panel now and raises OnInit.
  void Apply();

  void Awake() override { RequireRectTransform(); }
  void Start() override { Apply(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool _initialized = false;
  // The panel as authored (taken at the first fit), for screens that are not wide.
  Vector2 _anchorMin, _anchorMax, _sizeDelta;
  Subscription _onSizeChanged;
};

}  // namespace engine::ui
