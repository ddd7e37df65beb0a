/*
 * Turns a click, a key, a pad button or an application pause into a call of Click, which first
 * asks AnswersNow whether the button may act. A click that passes writes its choices to
 * CurrentLevel, plays its effects and then hands the target to SceneLoader. Update polls the
 * input, while the button and pause triggers arrive through subscriptions: the first lasts from
 * Awake to OnDestroy, the second from OnEnable to OnDisable.
 */
#include "scenes/SceneButton.h"

#include "bubble/ShotTimeManager.h"
#include "engine/core/GameObject.h"
#include "engine/input/AppLifecycle.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/Audio.h"
#include "play/CurrentLevel.h"
#include "scenes/SceneBehaviour.h"
#include "scenes/SceneLoader.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

void SceneButton::Awake() {
  _player = InputMap::GetPlayer(0);
  if (auto* b = GetComponent<ui::Button>()) {
    _button = Ref<ui::Button>(b);
    _clickToken = b->onClick.Subscribe([this] { Click(); });
  }
}

void SceneButton::OnDestroy() {
  if (ui::Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
  _punch.Kill(true);
}

void SceneButton::OnEnable() {
  _pause = Subscription(AppLifecycle::OnApplicationPause, [this](bool paused) {
    if (paused && triggerOnPause) Click();
  });
}

void SceneButton::OnDisable() { _pause.Reset(); }

bool SceneButton::GroupAllows() const {
  ui::CanvasGroup* g = canvasGroupDependent.Get();
  return !canvasGroupDependent || (g && g->interactable);
}

void SceneButton::Update() {
  if (!_player) return;
  bool escape = _player->GetButtonDown("MenuBack");
  if (triggerOnEscapeAndroidOnly && escape && GroupAllows()) Click();
  if (triggerOnEscape && escape && GroupAllows()) Click();
  // The screen this leads to does not see the same press.
  if ((triggerOnEscape || triggerOnEscapeAndroidOnly) && escape && GroupAllows()) _player->Consume("MenuBack");
  if (!triggerOnButton.empty() && _player->GetButtonDown(triggerOnButton) && GroupAllows()) Click();
  if (!triggerOnButton2.empty() && _player->GetButtonDown(triggerOnButton2) && GroupAllows()) Click();
}

// Finds the node by comparing engine scenes, taking the scene from the topmost object of the
// button's hierarchy. A null result makes AnswersNow skip its home check.
SceneBehaviour* SceneButton::HomeNode() const {
  const Transform* t = &transform();
  while (t->parent()) t = t->parent();
  Scene* own = t->gameObject().scene();
  if (!own) return nullptr;
  for (const auto& [name, ref] : SceneBehaviour::sceneBehaviours())
    if (SceneBehaviour* node = ref.Get(); node && node->myScene() == own) return node;
  return nullptr;
}

// onlyClickableInThisScene replaces the home check rather than adding to it, so such a button can
// sit in one scene and answer while another is current.
bool SceneButton::AnswersNow() const {
  SceneBehaviour* current = SceneBehaviour::current();
  if (onlyClickableInThisScene) {
    if (!(current && SameScene(current->mySceneSO(), onlyClickableInThisScene))) return false;
  } else if (SceneBehaviour* home = HomeNode(); home && home != current) {
    // A scene under another one (or kept loaded while hidden) must not answer the keys and pad
    // buttons meant for the screen on top.
    return false;
  }
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return false;
  if (TransitionCanvas::instance && TransitionCanvas::instance->isWorking()) return false;
  if (!GroupAllows()) return false;
  if (dependentOnButtonInteractable) {
    ui::Button* b = dependentOnButtonInteractable.Get();
    if (!b || !b->IsInteractable()) return false;
  }
  return true;
}

void SceneButton::Click() {
  if (!AnswersNow()) return;
  SceneBehaviour* current = SceneBehaviour::current();

  // Set before LoadScene below, so a scene built by that request finds the new level, play type
  // and slice.
  if (doesSetLevel) CurrentLevel::SetLevel(levelInfo);
  if (doesSetPlayType) CurrentLevel::playType = playType;
  if (doesSetLevelSlice) CurrentLevel::SetLevelSlice(levelSlice);

  Audio::Event("ui_pop_up");
  // A punch started over a running one would drift the scale.
  _punch.Kill(true);
  _punch = Tween::PunchScale(transform(), Vector3{PUNCH, PUNCH, PUNCH}, PUNCH_TIME, PUNCH_VIBRATO, 0).SetUpdate(true);

  if (!triggerAudioEvent.empty()) Audio::Event(triggerAudioEvent);
  if (stopMusic) Audio::SetMusic(false);
  if (pauseOnTrigger && ShotTimeManager::instance) ShotTimeManager::instance->StartStopTime(true);

  // gotoScene wins over the step count. Steps follow the parent chain from the current node: with
  // Level opened from LevelSelect and that from Menu, 1 gives LevelSelect and 2 gives Menu. Past
  // the root the target is null, and the click ends with its other effects done.
  const SceneSO* target = gotoScene;
  if (!target && goUpSceneHierarchy > 0 && current) target = current->GetSuperScene(goUpSceneHierarchy);
  if (!target || !SceneLoader::instance) return;
  SceneLoader::instance->LoadScene(target, doTransition);
}
