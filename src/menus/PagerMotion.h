#pragma once
#include <cmath>

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

// The frame step both page rows share (the menu's pages and the world pages): in motion the row
// closes 13 % of the way to its target each frame and stops within a unit of it; while dragged
// the last drag speed fades; at rest a released press sets it moving. `State` is the row's own
// enum with relaxed, dragging and inMotion; `setState` is the row's own state change.
namespace pager {

constexpr float APPROACH = 0.13f;
constexpr float DRAG_DECAY = 0.05f;
constexpr float ARRIVED = 1;

template <typename State, typename SetState>
void Step(engine::ui::RectTransform& row, engine::Vector2 target, State state, float& deltax, SetState setState) {
  switch (state) {
    case State::inMotion: {
      engine::Vector2 next = engine::Vector2::LerpUnclamped(row.anchoredPosition(), target, APPROACH);
      if (std::abs(target.x - next.x) < ARRIVED) {
        row.SetAnchoredPosition(target);
        setState(State::relaxed);
      } else {
        row.SetAnchoredPosition(next);
      }
      break;
    }
    case State::dragging:
      deltax = engine::Mathf::LerpUnclamped(deltax, 0, DRAG_DECAY);
      break;
    case State::relaxed:
      if (engine::Input::GetMouseButtonUp(0)) setState(State::inMotion);
      break;
  }
}

}  // namespace pager
