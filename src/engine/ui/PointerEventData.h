#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {

class EventSystem;
class Graphic;

enum class MoveDirection { left, up, right, down, none };
enum class PointerButton { left, right, middle };

// One UI element under a pointer.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  int sortingOrder = 0;  // of its canvas
  int depth = 0;         // drawing order over all canvases; higher is on top
  Vector2 screenPosition;
  bool isValid() const { return gameObject.Get() != nullptr; }
};

// What every UI event carries: the event system and whether a handler used the event up.
class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* eventSystem = nullptr) : _eventSystem(eventSystem) {}
  virtual ~BaseEventData() = default;

  EventSystem* eventSystem() const { return _eventSystem; }
  bool used() const { return _used; }
  void Use() { _used = true; }
  void Reset() { _used = false; }
  // The event system's selected object.
  GameObject* selectedObject() const;
  void SetSelectedObject(GameObject* object) const;

 private:
  EventSystem* _eventSystem;
  bool _used = false;
};

// Navigation: a stick, d-pad or arrow push.
class AxisEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;
  Vector2 moveVector;
  MoveDirection moveDir = MoveDirection::none;
};

// One pointer (the mouse, id -1, or a finger, ids 0, 1, ...) as the event system tracks it across
// frames. Positions are screen pixels, origin bottom-left, y up.
class PointerEventData : public BaseEventData {
 public:
  using BaseEventData::BaseEventData;

  int pointerId = -1;
  PointerButton button = PointerButton::left;
  Vector2 position;
  Vector2 delta;          // since the previous frame
  Vector2 pressPosition;  // where the current press began
  Vector2 scrollDelta;
  float clickTime = 0;    // unscaled time of the last press
  int clickCount = 0;     // presses in quick succession on the same object
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;  // a potential-drag handler may clear it to drag at once

  Ref<GameObject> pointerEnter;     // topmost object under the pointer
  Ref<GameObject> pointerPress;     // the object that took the press
  Ref<GameObject> lastPress;        // the previous pointerPress
  Ref<GameObject> rawPointerPress;  // what was under the pointer at the press, handler or not
  Ref<GameObject> pointerDrag;      // the object being dragged (or that would be)
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;  // every object the pointer is inside, from pointerEnter up

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0; }
};

}  // namespace engine::ui
