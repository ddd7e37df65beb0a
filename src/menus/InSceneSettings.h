#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "scenes/InScene.h"

namespace engine {
class GameObject;
class Scene;
}
namespace engine::ui {
class Canvas;
class RectTransform;
}

// The pause scene over the level: while it is shown time stands still and the sound is damped.
class InSceneSettings : public InScene {
 public:
  static constexpr int SORTING_ORDER = 10;

  engine::Ref<engine::ui::Canvas> canvas;
  // Shown only over a running level: restarting it and leaving it for the menu.
  std::vector<engine::Ref<engine::GameObject>> levelOnly;
  // Centred when it is the only way back.
  engine::Ref<engine::ui::RectTransform> resumeButton;

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;

  // The scene: the dimmed level, the panel with the level's title, the settings, and the ways
  // back (resume, restart the level, main menu).
  static void Build(engine::Scene& scene);
};
