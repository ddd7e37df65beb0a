#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"
#include "scenes/InScene.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
class CanvasGroup;
}  // namespace engine::ui

// The main menu's controller: shows and hides its canvas and scenery, starts the menu's music and
// uncovers the screen; hiding drops the controller focus.
class InSceneMenu : public InScene {
 public:
  static constexpr float FADE_IN_TIME = 0.2f;
  static inline engine::Event<> OnSetVisible;

  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::CanvasGroup> content;
  engine::Ref<engine::GameObject> zidiStuff;
  engine::Ref<engine::GameObject> pcReminder;

  bool isShown() const { return _shown; }

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence SetVisibilityCr(bool setVisible);
  bool _shown = false;
  engine::Tween _fade;
};
