#include "bubble/TouchInputHandler.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

using engine::Input;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

namespace {
constexpr int LEFT_MOUSE_BUTTON = 0;
}

Vector2 TouchInputHandler::touchPosition() const {
  if (pointerID < 0) return Input::mousePosition();
  if (pointerID != 0 || Input::touchCount() == 0) return {};
  // The tracked finger, even when an earlier one that lifted leaves it second in the list.
  for (const engine::Touch& t : Input::touches())
    if (t.fingerId == 0) return t.position;
  return Input::GetTouch(0).position;
}

void TouchInputHandler::OnPointerDown(int pointerId) {
  if (pointerId > 0) return;
  touchState = TouchState::down;
  pointerID = pointerId;
}

void TouchInputHandler::OnPointerUp(int pointerId) {
  if (pointerId > 0) return;
  touchState = TouchState::up;
}

void TouchInputHandler::OnEnable() {
  _beforeUpdate = engine::Subscription(engine::Engine::beforeUpdate, [this] { PollPointers(); });
}

void TouchInputHandler::OnDisable() {
  _beforeUpdate.Reset();
  touchState = TouchState::none;
}

void TouchInputHandler::PollPointers() {
  if (!isActiveAndEnabled()) return;
  // The mouse and the first finger, the only pointers the surface tracks. Presses on buttons and
  // other UI belong to the UI. (Hit-tested here rather than asking the event system, whose own
  // pass this frame may not have run yet.)
  if (Input::GetMouseButtonDown(LEFT_MOUSE_BUTTON) && !engine::ui::EventSystem::IsScreenPointOverUI(Input::mousePosition()))
    OnPointerDown(engine::Input::MOUSE_POINTER_ID);
  for (const engine::Touch& t : Input::touches()) {
    if (t.fingerId != 0) continue;
    if (t.phase == TouchPhase::began && !engine::ui::EventSystem::IsScreenPointOverUI(t.position)) OnPointerDown(0);
  }
  if (Input::GetMouseButtonUp(LEFT_MOUSE_BUTTON)) OnPointerUp(engine::Input::MOUSE_POINTER_ID);
  for (const engine::Touch& t : Input::touches()) {
    if (t.fingerId != 0) continue;
    if (t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled) OnPointerUp(0);
  }
  // Left Control stands in for a touch at the mouse, for playing with a touchpad or in the editor.
  if (Input::GetKeyDown(KeyCode::leftControl)) {
    touchState = TouchState::down;
    if (Input::touchCount() == 0) pointerID = MOUSE_POINTER_ID;
  }
  if (Input::GetKeyUp(KeyCode::leftControl)) touchState = TouchState::up;
}

void TouchInputHandler::LateUpdate() {
  if (touchState == TouchState::down) touchState = TouchState::touching;
  else if (touchState == TouchState::up) touchState = TouchState::none;
}
