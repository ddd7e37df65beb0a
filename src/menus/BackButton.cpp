/*
 * Turns clicks and back actions into leaving a screen. BackButton gathers its button's click and
 * up to two input actions into Click, which asks the SceneLoader to go back; AndroidExit instead
 * steers the main menu's tile wheel or requests quitting. Both poll player 0 in Update and, when
 * ownScene is set, ignore presses while it is not the top scene.
 */
#include "menus/BackButton.h"

#include "engine/core/GameObject.h"
#include "engine/input/AppSettings.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/ui/Button.h"
#include "menus/MenuArt.h"
#include "menus/ScrollWheelTile.h"
#include "platform/Audio.h"
#include "scenes/SceneLoader.h"

using namespace engine;

void BackButton::Awake() { _player = InputMap::GetPlayer(0); }

void BackButton::OnEnable() {
  if (auto* b = GetComponent<ui::Button>()) _click = Subscription(b->onClick, [this] { Click(); });
}

void BackButton::OnDisable() {
  _click.Reset();
  _punch.Kill(true);
}

void BackButton::Click() {
  // While a scene change is running the click is dropped, so a quick double press goes back only
  // once.
  if (!SceneLoader::instance || SceneLoader::instance->isWorking()) return;
  Audio::Event("ui_back");
  _punch.Kill(true);
  _punch = Tween::PunchScale(transform(), {PUNCH, PUNCH, PUNCH}, 0.1f, 10, 1).SetUpdate(true);
  SceneLoader::instance->Back(doTransition);
}

void BackButton::Update() {
  if (ownScene && !IsTopScene(ownScene)) return;
  bool pressed = false;
  if (_player) {
    if (!clickOnButton.empty() && _player->GetButtonDown(clickOnButton)) pressed = true;
    if (!clickOnButton2.empty() && _player->GetButtonDown(clickOnButton2)) pressed = true;
  }
  if (!pressed) return;
  Click();
  // The screen this leads back to does not see the same press.
  if (_player) {
    if (!clickOnButton.empty()) _player->Consume(clickOnButton);
    if (!clickOnButton2.empty()) _player->Consume(clickOnButton2);
  }
}

void AndroidExit::Awake() { _player = InputMap::GetPlayer(0); }

void AndroidExit::Update() {
  bool back = _player && _player->GetButtonDown("MenuBack");
  if (!back) return;
  if (ownScene && !IsTopScene(ownScene)) return;
  ScrollWheelTilePlacer* placer = scrollWheelTilePlacer.Get();
  if (!placer) return;
  // From tile 0 the first press scrolls to tile 2, and a further press there quits.
  if (placer->GetCurrentTile() == HOME_TILE)
    QuitApplication();
  else
    placer->ScrollToTile(HOME_TILE);
}

void AndroidExit::QuitApplication() {
  OnQuit.Raise();
  AppSettings::quitRequested = true;
}
