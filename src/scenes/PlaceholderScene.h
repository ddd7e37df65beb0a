#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "scenes/InScene.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
}  // namespace engine::ui

// The controller of a screen that stands in for one still to be made: it shows its canvas (fading
// the content in and uncovering the screen) and hides it.
class PlaceholderScene : public InScene {
 public:
  static constexpr float FADE_IN_TIME = 0.2f;

  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::CanvasGroup> content;  // faded in when shown
  bool uncoverOnShow = true;

  bool isShown() const { return _shown; }

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  bool _shown = false;
  engine::Tween _fade;
};
