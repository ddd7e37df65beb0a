/*
 * Starts the level again or moves to the next one, then closes the panel, on the first accepted
 * click. Click asks for the level change before it calls Leave, or Back when there is no panel.
 * _isClicked is not reset here, so later clicks do nothing.
 */
#include "menus/ReplayButton.h"

#include "engine/ui/Button.h"
#include "menus/PauseAnimation.h"
#include "platform/Audio.h"
#include "characters/MullooperController.h"
#include "play/BubbleSpawnController.h"
#include "play/InSceneLevel.h"
#include "scenes/SceneLoader.h"

using namespace engine;

void ReplayButton::Awake() {
  if (auto* b = GetComponent<ui::Button>()) {
    _button = Ref<ui::Button>(b);
    _clickToken = b->onClick.Subscribe([this] { Click(); });
  }
}

void ReplayButton::OnDestroy() {
  if (ui::Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
  _punch.Kill(true);
}

void ReplayButton::Click() {
  // Checked before _isClicked is set, so a click while the loader is busy doesn't use up the one
  // click.
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  if (_isClicked) return;
  _isClicked = true;
  Audio::State("state_damp", "false");
  Audio::Event("ui_pop_up");
  _punch = Tween::PunchScale(transform(), Vector3{-0.07f, -0.07f, -0.07f}, 0.1f, 10, 1).SetUpdate(true);
  if (doGotoNextLevel) {
    if (InSceneLevel::instance) InSceneLevel::instance->GotoNextLevel();
  } else if (BubbleSpawnController::instance) {
    Audio::Event("lvl_begin");
    BubbleSpawnController::instance->ScheduleRespawn();
  }
  if (PauseAnimation* panel = pauseAnimation.Get())
    panel->Leave();
  else if (SceneLoader::instance)
    SceneLoader::instance->Back(false);
}
