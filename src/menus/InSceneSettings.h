#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "scenes/InScene.h"
#include "scenes/ScreenLayout.h"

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

  // Whether the active save slot's progress was replaced while the pause was shown.
  bool saveFileChanged() const { return _saveFileChanged; }
  // Back to the level, or, when another save slot was taken up meanwhile, out to the level
  // selection (else the main menu) it was opened from: the level on screen belongs to the old
  // slot, and a win must not be credited to the new one.
  void Leave();
  // A page of the settings is open over the panel.
  static bool IsCovered();

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Awake() override;

  // The scene: the dimmed level, the panel with the level's title, the settings, the buttons to
  // the controls and assists pages, and the ways back (resume, restart the level, main menu).
  static void Build(engine::Scene& scene);
  // For a page of the settings that opens over the pause as well as over the menu: drawn at the
  // pause's height (over the level's timers), its sky catching the pointer so that nothing of
  // the level underneath answers.
  static void OverThePause(const ScreenFrame& frame);

 private:
  bool _saveFileChanged = false;
  engine::Ref<engine::GameObject> _focusBeforeCover;
  engine::Subscription _onChangeSaveFile;
};
