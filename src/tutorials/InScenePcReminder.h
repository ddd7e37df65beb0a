#pragma once
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "scenes/InScene.h"

namespace engine {
class GameObject;
class Scene;
}
namespace engine::ui {
class Canvas;
class CanvasGroup;
}  // namespace engine::ui

// The how-to-play screen for mouse and keyboard players: what the drag and the release do, and an
// OK button that leads back. Shown, it hands the controller focus to the OK button.
class InScenePcReminder : public InScene {
 public:
  static constexpr float FADE_IN_TIME = 0.2f;

  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::CanvasGroup> content;
  engine::Ref<engine::GameObject> defaultSelected;

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;
  void OnDestroy() override;

  // Builds the scene into the scene being built.
  static void Build(engine::Scene&);

 private:
  engine::Sequence SetVisibilityCr(bool setVisible);
  engine::Tween _fade;
};
