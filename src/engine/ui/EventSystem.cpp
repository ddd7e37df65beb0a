/*
 * Each frame Process turns input into calls on handler components, with ExecuteEvents finding the
 * objects that take them. Pointer state lives in one PointerEventData per id, kept between frames,
 * so press, move and drag handling can compare this frame's hit with what was pressed, hovered or
 * dragged before. Press handling runs before move and drag, because it sets up the press and drag
 * targets that they read. Navigation acts on the single selected object and gives way once a
 * handler marks its event as used. Handlers can change selection or destroy objects in mid-frame,
 * so references are often read again between calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UISystem.h"

namespace engine::ui {

namespace {
// Enabled systems in the order they were enabled; the front one is current. A static inside a
// function is built on first use, whatever the initialization order of other files.
std::vector<EventSystem*>& Registry() {
  static std::vector<EventSystem*> systems;
  return systems;
}

// Measured from press to press, not from release to press.
constexpr float DOUBLE_CLICK_TIME = 0.3f;

// The nearest object that holds both, which may be a or b itself. Null when either is null or they
// sit in separate trees.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* ta = &a->transform(); ta; ta = ta->parent())
    for (Transform* tb = &b->transform(); tb; tb = tb->parent())
      if (ta == tb) return &ta->gameObject();
  return nullptr;
}

MoveDirection DirectionOf(Vector2 v, float deadZone) {
  if (v.sqrMagnitude() < deadZone * deadZone) return MoveDirection::none;
  if (std::fabs(v.x) > std::fabs(v.y)) return v.x > 0 ? MoveDirection::right : MoveDirection::left;
  return v.y > 0 ? MoveDirection::up : MoveDirection::down;
}
}  // namespace

// Read live from the event system, so a handler sees the selection as it is now, not as it was
// when the event was made.
GameObject* BaseEventData::selectedObject() const {
  return _eventSystem ? _eventSystem->currentSelectedGameObject() : nullptr;
}

// Goes through the event system's own guard, so a call from inside OnSelect or OnDeselect is
// logged and ignored.
void BaseEventData::SetSelectedObject(GameObject* object) const {
  if (_eventSystem) _eventSystem->SetSelectedGameObject(object);
}

EventSystem* EventSystem::current() {
  auto& r = Registry();
  return r.empty() ? nullptr : r.front();
}

void EventSystem::ClearRegistry() { Registry().clear(); }

// The search keeps a system from being listed twice. One that is disabled and enabled again goes
// to the back, behind those that stayed enabled.
void EventSystem::OnEnable() {
  UISystem::EnsureHooked();
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void EventSystem::OnDisable() {
  // Leaves the registry first, so handlers called below already see the next system, or null, as
  // current.
  std::erase(Registry(), this);
  // Let go of what the pointers hold, as if they had left.
  for (auto& [id, data] : _pointers) {
    // The press ends with an up but no click, and a drag with an end but no drop.
    if (GameObject* press = data->pointerPress.Get()) ExecuteEvents::Execute(press, *data, &IPointerUpHandler::OnPointerUp);
    if (data->dragging)
      if (GameObject* drag = data->pointerDrag.Get()) ExecuteEvents::Execute(drag, *data, &IEndDragHandler::OnEndDrag);
    HandlePointerExitAndEnter(*data, nullptr);
  }
  _pointers.clear();
  _endedTouches.clear();
}

void EventSystem::OnDestroy() { std::erase(Registry(), this); }

// A selection made earlier by other code wins over the configured one.
void EventSystem::Start() {
  if (!_selected && firstSelectedGameObject) SetSelectedGameObject(firstSelectedGameObject.Get());
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
  // Handlers run in the middle of the change below; a nested call would leave the outer one
  // announcing a selection that is already out of date.
  if (_selecting) {
    LogError("Attempting to select while already selecting.", this);
    return;
  }
  _selecting = true;
  // Selecting the same object again sends no events.
  if (selected == _selected.Get()) {
    _selecting = false;
    return;
  }
  BaseEventData data(this);
  if (GameObject* old = _selected.Get()) ExecuteEvents::Execute(old, data, &IDeselectHandler::OnDeselect);
  // Assigned between the two events: OnDeselect still sees the old object as selected, OnSelect
  // sees the new one.
  _selected = selected;
  if (selected) ExecuteEvents::Execute(selected, data, &ISelectHandler::OnSelect);
  _selecting = false;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) { return UISystem::RaycastAll(screenPoint); }

bool EventSystem::IsScreenPointOverUI(Vector2 screenPoint) { return UISystem::RaycastFirst(screenPoint).isValid(); }

// Reads the hit stored by the last Process rather than testing again; an unknown pointer counts as
// not over the UI.
bool EventSystem::IsPointerOverUI(int pointerId) {
  EventSystem* es = current();
  if (!es) return false;
  const PointerEventData* d = es->GetPointerEventData(pointerId);
  return d && d->pointerCurrentRaycast.isValid();
}

bool EventSystem::IsAnyPointerOverUI() {
  EventSystem* es = current();
  if (!es) return false;
  for (auto& [id, d] : es->_pointers)
    if (d->pointerCurrentRaycast.isValid()) return true;
  return false;
}

// The record belongs to the event system. Don't keep the pointer across frames: a touch's record
// is erased in the Process after it ends.
const PointerEventData* EventSystem::GetPointerEventData(int pointerId) const {
  auto it = _pointers.find(pointerId);
  return it == _pointers.end() ? nullptr : it->second.get();
}

// Finds or makes the record for an id. Callers compute delta from the stored position, so position
// and press state must survive Reset; created tells them there is no earlier position to measure
// from.
PointerEventData& EventSystem::GetPointerData(int id, bool& created) {
  auto& slot = _pointers[id];
  created = !slot;
  if (created) {
    slot = std::make_unique<PointerEventData>(this);
    slot->pointerId = id;
  }
  slot->Reset();
  return *slot;
}

RaycastResult EventSystem::RaycastFirst(Vector2 screenPoint) const {
  return UISystem::RaycastFirst(screenPoint);
}

void EventSystem::Process() {
  // Erasing a frame late lets game code still ask about a finger in the frame it lifted.
  for (int id : _endedTouches) _pointers.erase(id);
  _endedTouches.clear();

  bool used = SendUpdateSelected();
  // Called even while touches are down, because that is when it records where the mouse is parked.
  bool mouseIsTheTouch = MouseIsTheTouch();
  if (Input::touchCount() > 0) {
    ProcessTouches();
  } else if (!mouseIsTheTouch) {
    ProcessMouse();
  }
  if (Input::touchCount() > 0 || mouseIsTheTouch) {
    // No events from the mouse now, but game code reading the mouse button (SDL makes one from
    // the first finger) may still ask whether it is over the UI.
    bool created = false;
    PointerEventData& mouse = GetPointerData(Input::MOUSE_POINTER_ID, created);
    // Keeping the position current also means that when ProcessMouse takes over again, its first
    // delta starts here and not from before the touch.
    mouse.position = Input::mousePosition();
    mouse.delta = {0, 0};
    mouse.pointerCurrentRaycast = RaycastFirst(mouse.position);
  }
  if (sendNavigationEvents) {
    // A used event stops those after it: a selected object that uses its update event gets no
    // move, submit or cancel this frame, and a used move holds back submit and cancel.
    if (!used) used = SendMove();
    if (!used) SendSubmitAndCancel();
  }
}

// True while touches are down, and afterwards until the mouse shows activity of its own. Parked at
// (300, 400), it stays true while the mouse remains there; a move to (301, 400), the left button
// or the wheel ends it in that same frame.
bool EventSystem::MouseIsTheTouch() {
  Vector2 mouse = Input::mousePosition();
  if (Input::touchCount() > 0) {
    _mouseParkedByTouch = true;
    _parkedMousePosition = mouse;
    return true;
  }
  if (!_mouseParkedByTouch) return false;
  bool mouseUsed = mouse != _parkedMousePosition || Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) ||
                   Input::mouseScrollDelta() != Vector2{0, 0};
  if (mouseUsed) _mouseParkedByTouch = false;
  return !mouseUsed;
}

void EventSystem::ProcessTouches() {
  for (const Touch& t : Input::touches()) {
    bool created = false;
    PointerEventData& d = GetPointerData(t.fingerId, created);
    bool pressed = t.phase == TouchPhase::began;
    bool released = t.phase == TouchPhase::ended || t.phase == TouchPhase::canceled;
    // A new finger has no previous position, so its delta starts at zero. After that a finger
    // going from (100, 200) to (104, 200) gets (4, 0).
    if (created || pressed) d.position = t.position;
    d.delta = t.position - d.position;
    d.position = t.position;
    d.scrollDelta = {0, 0};
    d.button = PointerButton::left;
    d.pointerCurrentRaycast = RaycastFirst(t.position);
    ProcessPress(d, pressed, released, true);
    // On release ProcessPress has already sent the exits; ProcessMove would enter the element
    // under the lifted finger again.
    if (!released) {
      ProcessMove(d);
      ProcessDrag(d);
    } else {
      _endedTouches.push_back(t.fingerId);
    }
  }
}

void EventSystem::ProcessMouse() {
  bool created = false;
  PointerEventData& d = GetPointerData(Input::MOUSE_POINTER_ID, created);
  Vector2 pos = Input::mousePosition();
  if (created) d.position = pos;
  d.delta = pos - d.position;
  d.position = pos;
  d.scrollDelta = Input::mouseScrollDelta();
  d.button = PointerButton::left;
  d.pointerCurrentRaycast = RaycastFirst(pos);
  ProcessPress(d, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
  // Also runs in the release frame, when ProcessPress has cleared pointerDrag, so ProcessDrag then
  // does nothing.
  ProcessMove(d);
  ProcessDrag(d);
  if (d.IsScrolling()) {
    GameObject* handler = ExecuteEvents::GetEventHandler<IScrollHandler>(d.pointerCurrentRaycast.gameObject.Get());
    ExecuteEvents::Execute(handler, d, &IScrollHandler::OnScroll);
  }
}

// Pressing the selected object, or a child that leads up to it, keeps the selection. Anything else
// clears it; selecting the new object is left to its handlers.
void EventSystem::DeselectIfSelectionChanged(GameObject* currentOverGo) {
  GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(currentOverGo);
  if (selectable != _selected.Get()) SetSelectedGameObject(nullptr);
}

// pressed and released can both be true when a tap fits in one frame; the press block then runs
// first and sets up what the release block reads.
void EventSystem::ProcessPress(PointerEventData& d, bool pressed, bool released, bool isTouch) {
  GameObject* over = d.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    d.eligibleForClick = true;
    d.delta = {0, 0};
    d.dragging = false;
    d.useDragThreshold = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    // Must come before the down event, or it could clear a selection that OnPointerDown makes.
    DeselectIfSelectionChanged(over);
    // A finger does not hover before it lands, so enter is sent here to come before down.
    if (isTouch && d.pointerEnter.Get() != over) HandlePointerExitAndEnter(d, over);

    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy(over, d, &IPointerDownHandler::OnPointerDown);
    // Nothing took the press: a click handler may still take the release.
    if (!newPressed) newPressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Presses on one object at 1.00 and 1.20 count 1 then 2; another at 1.60 is 0.40 after the
    // last and starts again at 1. lastPress outlives the release, unlike pointerPress, to make
    // this possible.
    float now = Time::unscaledTime;
    if (newPressed && newPressed == d.lastPress.Get() && now - d.clickTime < DOUBLE_CLICK_TIME)
      ++d.clickCount;
    else
      d.clickCount = 1;
    d.clickTime = now;
    d.pointerPress = newPressed;
    if (newPressed) d.lastPress = newPressed;
    d.rawPointerPress = over;
    // Only an object with IDragHandler can be dragged; one that has just the begin or end handler
    // is not found here.
    d.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = d.pointerDrag.Get())
      ExecuteEvents::Execute(drag, d, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
  }
  if (released) {
    if (GameObject* press = d.pointerPress.Get()) ExecuteEvents::Execute(press, d, &IPointerUpHandler::OnPointerUp);
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Read again, since the up handler may have destroyed the object. Press and release are
    // compared by handler, so pressing a button's label and releasing on its edge still clicks.
    GameObject* press = d.pointerPress.Get();
    if (press && press == clickHandler && d.eligibleForClick) {
      ExecuteEvents::Execute(press, d, &IPointerClickHandler::OnPointerClick);
    } else if (d.pointerDrag && d.dragging) {
      // The drop goes out before the end of the drag below, so the drop target can still read
      // pointerDrag.
      ExecuteEvents::ExecuteHierarchy(over, d, &IDropHandler::OnDrop);
    }
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    if (d.dragging)
      if (GameObject* drag = d.pointerDrag.Get()) ExecuteEvents::Execute(drag, d, &IEndDragHandler::OnEndDrag);
    d.dragging = false;
    d.pointerDrag = nullptr;
    if (isTouch) {
      HandlePointerExitAndEnter(d, nullptr);  // a lifted finger is nowhere
    } else if (over != d.pointerEnter.Get()) {
      // Going through null exits everything hovered, so ancestors shared by the old and new object
      // get an exit and an enter too, which ProcessMove would spare them.
      HandlePointerExitAndEnter(d, nullptr);
      HandlePointerExitAndEnter(d, over);
    }
  }
}

void EventSystem::ProcessMove(PointerEventData& d) {
  HandlePointerExitAndEnter(d, d.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& d) {
  GameObject* drag = d.pointerDrag.Get();
  if (!d.IsPointerMoving() || !drag) return;
  if (!d.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold);
    // Compares squares to avoid a root: with 10 pixels, a move of (6, 8) gives 36 + 64 = 100 and
    // just starts the drag.
    bool start = !d.useDragThreshold || (d.pressPosition - d.position).sqrMagnitude() >= threshold * threshold;
    if (start) {
      ExecuteEvents::Execute(drag, d, &IBeginDragHandler::OnBeginDrag);
      d.dragging = true;
      d.eligibleForClick = false;  // a drag is no click, even on an object that takes both
    }
  }
  if (!d.dragging) return;
  // A drag is no click: whatever took the press, if not the dragged object, is let go.
  if (d.pointerPress.Get() != drag) {
    if (GameObject* press = d.pointerPress.Get()) ExecuteEvents::Execute(press, d, &IPointerUpHandler::OnPointerUp);
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
  }
  // Read again because the handlers above may have destroyed the object. The first drag event
  // follows begin drag in the same frame.
  if (GameObject* still = d.pointerDrag.Get()) ExecuteEvents::Execute(still, d, &IDragHandler::OnDrag);
}

// Sends exits from the old object upwards, then enters from the new one upwards, both stopping
// below their common ancestor. Moving from a button's label to its icon exits the label and enters
// the icon, while the button hears nothing.
void EventSystem::HandlePointerExitAndEnter(PointerEventData& d, GameObject* newEnter) {
  if (!newEnter || !d.pointerEnter) {
    // Works on a copy, so a handler that leads to changes in the list cannot upset the loop.
    auto hovered = d.hovered;
    for (auto& h : hovered)
      if (GameObject* go = h.Get()) ExecuteEvents::Execute(go, d, &IPointerExitHandler::OnPointerExit);
    d.hovered.clear();
    if (!newEnter) {
      d.pointerEnter = nullptr;
      return;
    }
  }
  GameObject* old = d.pointerEnter.Get();
  if (old == newEnter && old) return;
  GameObject* common = FindCommonRoot(old, newEnter);
  if (old) {
    for (Transform* t = &old->transform(); t; t = t->parent()) {
      if (common && &common->transform() == t) break;
      GameObject* go = &t->gameObject();
      ExecuteEvents::Execute(go, d, &IPointerExitHandler::OnPointerExit);
      // Also drops references to objects that no longer exist.
      std::erase_if(d.hovered, [go](const Ref<GameObject>& h) { return h.Get() == go || !h; });
    }
  }
  d.pointerEnter = newEnter;
  for (Transform* t = &newEnter->transform(); t; t = t->parent()) {
    if (common && &common->transform() == t) break;
    GameObject* go = &t->gameObject();
    ExecuteEvents::Execute(go, d, &IPointerEnterHandler::OnPointerEnter);
    d.hovered.emplace_back(go);
  }
}

bool EventSystem::SendUpdateSelected() {
  GameObject* selected = _selected.Get();
  if (!selected) return false;
  BaseEventData data(this);
  ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
  return data.used();
}

// Sends at most one move a frame and returns whether a handler used it.
bool EventSystem::SendMove() {
  InputPlayer* player = InputMap::GetPlayer(0);
  if (!player) return false;
  float now = Time::unscaledTime;
  Vector2 raw{player->GetAxisRaw(horizontalAxis), player->GetAxisRaw(verticalAxis)};
  // A new press moves its way, even when tapped within one frame (no longer held when read) or
  // made while another direction is held.
  Vector2 pressed{player->GetAxisPressed(horizontalAxis), player->GetAxisPressed(verticalAxis)};
  bool freshPress = pressed != Vector2{0, 0};
  if (freshPress) raw = pressed;
  // A fresh push (from rest past the dead zone, or a new press) always counts; holding repeats.
  bool wasIdle = freshPress || DirectionOf(_lastRawMove, moveDeadZone) == MoveDirection::none;
  // Stored after wasIdle has compared the previous value, and before the early returns, so a frame
  // that sends nothing still counts as held or idle for the next.
  _lastRawMove = raw;
  if (std::fabs(raw.x) < 1e-6f && std::fabs(raw.y) < 1e-6f) {
    _consecutiveMoveCount = 0;
    return false;
  }
  bool similarDir = Vector2::Dot(raw, _lastMoveVector) > 0;
  bool allow = wasIdle;
  if (!allow) {
    // With the defaults, a push held from time 0 moves at once, again just after 0.5, then about
    // every 0.1. A turn without passing through rest waits only the short interval.
    if (similarDir && _consecutiveMoveCount == 1)
      allow = now > _prevActionTime + repeatDelay;
    else
      allow = now > _prevActionTime + 1.0f / std::max(inputActionsPerSecond, 1e-3f);
  }
  if (!allow) return false;
  AxisEventData data(this);
  data.moveVector = raw;
  data.moveDir = DirectionOf(raw, moveDeadZone);
  // A slight push such as (0.3, 0) is not rest but lies inside the dead zone, so it sends nothing
  // and the repeat count starts over.
  if (data.moveDir == MoveDirection::none) {
    _consecutiveMoveCount = 0;
    return false;
  }
  if (GameObject* selected = _selected.Get()) ExecuteEvents::Execute(selected, data, &IMoveHandler::OnMove);
  // After a turn the count becomes 1, so the next repeat in the new direction waits the full
  // repeatDelay again.
  if (!similarDir) _consecutiveMoveCount = 0;
  ++_consecutiveMoveCount;
  _prevActionTime = now;
  _lastMoveVector = raw;
  return data.used();
}

void EventSystem::SendSubmitAndCancel() {
  GameObject* selected = _selected.Get();
  if (!selected) return;
  // A control left selected on a screen that has gone or hides takes no submit or cancel.
  if (!selected->activeInHierarchy()) return;
  if (Canvas* c = selected->GetComponentInParent<Canvas>(); c && !(c->isActiveAndEnabled() && c->rootCanvas()->isActiveAndEnabled()))
    return;
  InputPlayer* player = InputMap::GetPlayer(0);
  BaseEventData data(this);
  if (player && player->GetButtonDown(submitButton)) ExecuteEvents::Execute(selected, data, &ISubmitHandler::OnSubmit);
  if (player && player->GetButtonDown(cancelButton)) {
    // Submit may have changed the selection, so when both buttons go down in one frame, cancel
    // goes to whatever is selected now.
    if (GameObject* still = _selected.Get()) ExecuteEvents::Execute(still, data, &ICancelHandler::OnCancel);
  }
}

}  // namespace engine::ui
