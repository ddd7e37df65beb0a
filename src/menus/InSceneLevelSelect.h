#pragma once
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"
#include "scenes/InScene.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
}  // namespace engine::ui
struct SceneSO;
class WorldButtonSpawner;
class CreateWorldButton;

// The level selection's controller. Showing it rebuilds the world pages around the current level
// and uncovers the screen; a player who has not finished the first level of the story is sent
// straight into it instead.
class InSceneLevelSelect : public InScene {
 public:
  static constexpr float FADE_IN_TIME = 0.2f;
  static inline bool DEBUG = false;

  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::ui::CanvasGroup> content;
  engine::Ref<WorldButtonSpawner> worldButtonSpawner;
  engine::Ref<CreateWorldButton> createWorldButton;  // optional
  const SceneSO* levelSceneSo = nullptr;

  bool isShown() const { return _shown; }
  // The editor opened from here: coming back shows its level's page and button, not the slot's.
  static void ReturnFromEditor() { _fromEditor = true; }
  // This showing came back from the editor, on the level it edited.
  static bool backFromEditor() { return _backFromEditor; }

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Sequence ShowCr(bool freshLoad);
  bool _shown = false;
  static inline bool _fromEditor = false;
  static inline bool _backFromEditor = false;
  engine::Tween _fade;
};
