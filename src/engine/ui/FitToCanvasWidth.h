#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class WideScreenToggle;

// Makes its element as wide as the visible column (a WideScreenToggle's panel) or, without one,
// as the canvas above it, keeping its height; on its first frame and again when the toggle
// reports its size.
class FitToCanvasWidth : public UIBehaviour {
 public:
  Ref<WideScreenToggle> waitForWideScreenToggle;
  bool autoFindWideScreenToggle = false;  // take the nearest toggle above when none is set

  void Fit();

  void Awake() override { RequireRectTransform(); }
  void Start() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  Ref<WideScreenToggle> _toggle;
  EventToken _token = 0;
};

}  // namespace engine::ui
