#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

// The invisible input surface over the whole play area. It tracks the first finger or the mouse
// as a per-frame state: down and up are each seen by exactly one frame's updates, because the
// pointer notifications arrive before the updates and LateUpdate moves the state on.
class TouchInputHandler : public engine::Behaviour {
 public:
  enum class TouchState { none = 0, down = 1, touching = 2, up = 3 };

  static constexpr int MOUSE_POINTER_ID = -1;

  TouchState touchState = TouchState::none;
  int pointerID = 0;  // -1 for the mouse, 0 for the first touch

  // Screen pixels, origin bottom-left: the mouse, the first touch, or (0, 0) when neither applies.
  engine::Vector2 touchPosition() const;

  // Pointer notifications; pointers other than the mouse and the first touch are ignored.
  void OnPointerDown(int pointerId);
  void OnPointerUp(int pointerId);

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  // Reads the engine's pointers, before this frame's updates.
  void PollPointers();

  engine::Subscription _beforeUpdate;
};
