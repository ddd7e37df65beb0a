/*
 * Runs a save slot button that can turn into its own clear button. The pointer handlers note when
 * a press began; a short click goes to Select, while Update watches for a long press or the pad's
 * B and calls TransformButton, then counts releases to turn it back. Enabled slots share
 * saveFileButtons, through which Select takes the mark off the others. When a slot is enabled, the
 * current save file decides whether it is marked.
 */
#include "menus/SaveFileButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Controller.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "platform/Audio.h"
#include "play/ProgressLoaderSaver.h"

using namespace engine;

namespace {
// What the slot's own look is made of; hidden while the clear button shows instead.
constexpr const char* FACE_PARTS[] = {"Lip", "Face", "Label"};
}  // namespace

void SaveFileButton::Awake() {
  _player = InputMap::GetPlayer(0);
  if (!button) button = Ref<ui::Button>(GetComponent<ui::Button>());
  if (ui::Button* clear = clearButton.Get()) {
    _clearToken = clear->onClick.Subscribe([this] { ClearSaveFile(); });
    clear->gameObject().SetActive(false);
  }
}

void SaveFileButton::OnDestroy() {
  if (ui::Button* clear = clearButton.Get()) clear->onClick.Unsubscribe(_clearToken);
  _scale.Kill();
  _punch.Kill();
  _flash.Kill();
  // The shared list holds raw pointers, so a destroyed slot must not stay in it. If OnDisable has
  // already removed it, this does nothing.
  std::erase(saveFileButtons, this);
}

void SaveFileButton::OnEnable() {
  if (std::find(saveFileButtons.begin(), saveFileButtons.end(), this) == saveFileButtons.end())
    saveFileButtons.push_back(this);
  _isSelected = ProgressLoaderSaver::currentSaveFile() == saveFile;
  Highlight(_isSelected);
}

void SaveFileButton::OnDisable() {
  std::erase(saveFileButtons, this);
  _isPressed = false;
  if (_isTransformed) TransformButton(false);
}

void SaveFileButton::ScaleTo(float scale, float time, Ease ease) {
  _scale.Kill();
  _scale = Tween::Scale(transform(), scale, time).SetEase(ease).SetUpdate(true);
}

void SaveFileButton::OnPointerDown(ui::PointerEventData&) {
  if (_isTransformed) return;
  _pointerDownTime = Time::unscaledTime;
  _isPressed = true;
  ScaleTo(pushScale, pushAniTime, pushEase);
}

void SaveFileButton::OnPointerUp(ui::PointerEventData&) {
  if (!_isPressed) return;
  _isPressed = false;
  if (!_isTransformed) ScaleTo(1, releaseAniTime, relEase);
}

// Leaving the slot ends the press, so a hold doesn't go on counting once the pointer has slid off.
void SaveFileButton::OnPointerExit(ui::PointerEventData& eventData) { OnPointerUp(eventData); }

void SaveFileButton::OnPointerClick(ui::PointerEventData&) {
  _isPressed = false;
  if (_isTransformed) return;
  // A press from 10.0 to 10.3 seconds lasts 0.3, less than the default 0.6, and selects. A hold
  // that brought up the clear button has already returned above.
  if (Time::unscaledTime - _pointerDownTime < timeToTransform) Select();
  ScaleTo(1, releaseAniTime, relEase);
}

void SaveFileButton::OnSubmit(ui::BaseEventData&) { ControllerPress(); }

bool SaveFileButton::HasFocus() const {
  ui::EventSystem* es = ui::EventSystem::current();
  return es && es->currentSelectedGameObject() == &gameObject();
}

// Takes releases anywhere, not just on this slot, so a tap elsewhere also counts towards turning
// back. Several in one frame count as one.
bool SaveFileButton::AnyReleaseThisFrame(const InputPlayer* player) {
  if (Input::GetMouseButtonUp(0)) return true;
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled) return true;
  return player && player->GetAnyButtonUp();
}

void SaveFileButton::Update() {
  if (!_isTransformed) {
    bool held = _isPressed && Time::unscaledTime - _pointerDownTime > timeToTransform;
    bool padB = _player && HasFocus() && _player->GetButtonDown("B");
    if (held || padB) TransformButton(true);
    return;
  }
  // Letting go of the hold that opened the clear button is the first release; the next one makes 2
  // and turns the slot back.
  if (AnyReleaseThisFrame(_player) && ++_trashCounter >= 2) TransformButton(false);
}

void SaveFileButton::SetFaceShown(bool shown) {
  for (const char* part : FACE_PARTS)
    if (Transform* t = transform().Find(part)) t->gameObject().SetActive(shown);
}

void SaveFileButton::TransformButton(bool toClear) {
  if (DEBUG) Log("Save slot " + std::to_string(saveFile) + (toClear ? " shows clear" : " shows slot"));
  _isTransformed = toClear;
  _isPressed = false;
  _trashCounter = 0;
  ui::Button* clear = clearButton.Get();
  SetFaceShown(!toClear);
  if (clear) clear->gameObject().SetActive(toClear);
  ui::EventSystem* es = ui::EventSystem::current();
  if (toClear) {
    ScaleTo(transformScale, transformAniTime, transformEase);
    if (es && clear) es->SetSelectedGameObject(&clear->gameObject());
  } else {
    ScaleTo(1, transformAniTime, transformEase);
    // Focus returns to the slot only from the clear button, so another control the player has
    // moved to keeps it.
    if (es && clear && es->currentSelectedGameObject() == &clear->gameObject()) es->SetSelectedGameObject(&gameObject());
  }
}

void SaveFileButton::Select() {
  // Walks a copy, so the loop stays valid if the shared list changes meanwhile. An enabled slot is
  // in the list itself and loses its mark with the rest, so its own mark is set afterwards.
  for (SaveFileButton* other : std::vector<SaveFileButton*>(saveFileButtons)) {
    other->DeSelect();
    other->Highlight(false);
  }
  ProgressLoaderSaver::SetSaveFile(saveFile);
  Highlight(true);
  _isSelected = true;
  Audio::Event("ui_select_general");
}

void SaveFileButton::DeSelect() { _isSelected = false; }

void SaveFileButton::Choose() {
  if (DEBUG) Select();
}

void SaveFileButton::Highlight(bool on) {
  ControllerPtr last = InputMap::lastActiveController();
  if (on && last && last->type() == ControllerType::joystick) {
    _scale.Kill();
    _punch.Kill();
    // A killed scale tween can stop partway, at 0.95 say; the punch has to start from full size to
    // come back to it.
    transform().SetLocalScale({1, 1, 1});
    _punch = Tween::PunchScale(transform(), Vector3{0.1f, 0.1f, 0.1f}, 0.2f, 10, 1).SetUpdate(true);
  }
  // A clear flash still running would paint over the colour set next.
  _flash.Kill();
  if (ui::Image* image = selectedImage.Get()) image->SetColor(on ? selectColor : Color::white());
  if (GameObject* badge = currentBadge.Get()) badge->SetActive(on);
}

void SaveFileButton::ClearSaveFile() {
  ProgressLoaderSaver::ClearSaveFile(saveFile);
  ui::Image* image = selectedImage.Get();
  if (!image) return;
  _flash.Kill();
  image->SetColor(CLEAR_COLOR);
  // Fades to the same colour Highlight gives the slot, so the current one keeps its mark after the
  // flash.
  _flash = Tween::ColorTo(*image, _isSelected ? selectColor : Color::white(), CLEAR_FADE_TIME).SetUpdate(true);
}

void SaveFileButton::ControllerPress() {
  if (_isTransformed)
    ClearSaveFile();
  else
    Select();
}
