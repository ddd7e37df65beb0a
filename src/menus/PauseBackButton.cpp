/*
 * Turns a click on the button or a press of "Pause" into one call of the panel's Leave. Both ways
 * end in Click, which makes no sound and no punch until its checks pass: the panel must exist and
 * not be leaving, this scene must be the current one, and the loader must be idle.
 */
#include "menus/PauseBackButton.h"

#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/ui/Button.h"
#include "menus/PauseAnimation.h"
#include "platform/Audio.h"
#include "engine/core/GameObject.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"

using namespace engine;

void PauseBackButton::Awake() {
  _player = InputMap::GetPlayer(0);
  if (auto* b = GetComponent<ui::Button>()) {
    _button = Ref<ui::Button>(b);
    _clickToken = b->onClick.Subscribe([this] { Click(); });
  }
}

void PauseBackButton::OnDestroy() {
  if (ui::Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
  _punch.Kill(true);
}

void PauseBackButton::Update() {
  if (_player && _player->GetButtonDown("Pause")) Click();
}

bool PauseBackButton::OnTop() const {
  SceneBehaviour* current = SceneBehaviour::current();
  Scene* mine = gameObject().scene();
  return current && mine && current->myScene() == mine;
}

void PauseBackButton::Click() {
  PauseAnimation* panel = pauseAnimation.Get();
  // If the button and the key arrive together, the second call stops here, as Leave has already
  // set the panel's leaving flag.
  if (!panel || panel->isLeaving()) return;
  // A page opened over the pause (controls, assists) answers its own keys.
  if (!OnTop()) return;
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  Audio::Event("ui_pop_up");
  _punch.Kill(true);
  _punch = Tween::PunchScale(transform(), Vector3{PUNCH, PUNCH, PUNCH}, PUNCH_TIME, PUNCH_VIBRATO, 0).SetUpdate(true);
  panel->Leave();
}
