#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "scenes/InScene.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class Button;
class Canvas;
class CanvasGroup;
class Text;
class Toggle;
}  // namespace engine::ui

// The assists page of the settings: a switch for each assist and the UI text size, which steps
// through Assists::TEXT_SIZES. Every change is stored and takes effect at once.
class InSceneAssists : public InScene {
 public:
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::CanvasGroup> content;
  engine::Ref<engine::ui::Toggle> slowMotion;
  engine::Ref<engine::ui::Toggle> longPreview;
  engine::Ref<engine::ui::Toggle> calmEffects;
  engine::Ref<engine::ui::Toggle> highContrast;
  engine::Ref<engine::ui::Button> textSize;
  engine::Ref<engine::ui::Text> textSizeLabel;

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;
  void OnDestroy() override;

  void NextTextSize();

  static void Build(engine::Scene&);

 private:
  engine::Sequence SetVisibilityCr(bool setVisible);
  void Show();
  void Changed();

  engine::Tween _fade;
  std::vector<engine::Subscription> _subscriptions;
};
