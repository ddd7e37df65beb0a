/*
 * Pages through the worlds sideways and hands mostly vertical drags to the current
 * VerticalScrollable. A gesture runs from press to drag to release, and SetState turns the release
 * into a target page that pager::Step works from. SwipeTo is the other way to move: a coroutine
 * that tweens or jumps to a level's world, then positions the lists. During that tween _state
 * stays relaxed, so the code that starts another movement has to kill the tween first.
 */
#include "menus/SwipeWorlds.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "menus/VerticalScrollable.h"
#include "menus/WorldButtonSpawner.h"
#include "menus/PagerMotion.h"
#include "platform/Audio.h"

using namespace engine;
using namespace engine::ui;

void SwipeWorlds::Awake() { RequireRectTransform(); }

// The tween's callbacks hold a raw pointer to the row's rectangle, so it must not outlive this
// object.
void SwipeWorlds::OnDisable() { _swipeTween.Kill(); }

void SwipeWorlds::OnDestroy() { _swipeTween.Kill(); }

RectTransform* SwipeWorlds::rt() const { return GetComponent<RectTransform>(); }

float SwipeWorlds::WorldScale() const {
  float s = transform().lossyScale().x;
  if (Canvas* c = rt()->canvas()) s = c->rootCanvas()->scaleFactor * transform().localScale().x;
  return s > 0 ? s : 1;
}

void SwipeWorlds::UpdateWidth() {
  if (RectTransform* area = wideScreenToggle.Get()) {
    float w = area->rect().width;
    if (w > 1 && std::abs(w - _xIntervals) > 0.5f) {
      // A resized window: the row keeps its page.
      float k = w / _xIntervals;
      Vector2 p = rt()->anchoredPosition();
      rt()->SetAnchoredPosition({p.x * k, p.y});
      _targetPosition.x *= k;
      _xIntervals = w;
    }
  }
  float x = rt()->anchoredPosition().x;
  // A row 3240 wide with pages of 1080 counts 3, and an x of -1080 is index 1.
  _positionCount = static_cast<int>(std::lround(rt()->rect().width / _xIntervals));
  _positionIndex = static_cast<int>(std::lround(-x / _xIntervals));
}

void SwipeWorlds::Update() {
  UpdateWidth();
  pager::Step(*rt(), _targetPosition, _state, _deltax, [this](State s) { SetState(s); });
}

void SwipeWorlds::SetState(State state) {
  if (state == State::dragging) _beginDragPosition = rt()->anchoredPosition().x;
  if (state == State::inMotion) {
    if (_isVerticalSwipe) {
      // A vertical release concerns the list alone; the row's target stays as it was.
      if (VerticalScrollable* list = VerticalScrollable::currentVerticalScrollable()) list->Release();
    } else {
      float x = rt()->anchoredPosition().x;
      float previous = std::nearbyint(_targetPosition.x / _xIntervals);
      float p = std::nearbyint(x / _xIntervals + _deltax * Time::deltaTime * speedFactor);  // halves to even
      p = std::clamp(p, previous - 1, previous + 1);
      // This row's width includes its last page, so 3240 with pages of 1080 stops at -2160. The
      // min keeps the lower bound from rising above 0 when the row is narrower than a page, which
      // std::clamp requires.
      float lowest = std::min(0.0f, _xIntervals - rt()->rect().width);
      float targetX = std::clamp(p * _xIntervals, lowest, 0.0f);
      if (std::abs(targetX - _targetPosition.x) > SWIPE_SOUND_DISTANCE) Audio::Event("ui_swipe_belly");
      _targetPosition = {targetX, _targetPosition.y};
    }
  }
  _state = state;
  _deltax = 0;
  OnChangeState.Raise(state);
}

void SwipeWorlds::ChangeScreen(int direction) {
  _swipeTween.Kill();
  // Cleared first, or SetState would release a list instead of choosing a page. The made-up fling
  // then goes through the same rounding, one-page limit and sound as a real one.
  _isVerticalSwipe = false;
  _deltax = static_cast<float>(direction) * CHANGE_SCREEN_FLING;
  SetState(State::inMotion);
}

void SwipeWorlds::OnInitializePotentialDrag(PointerEventData& eventData) {
  _initiatePotentialDragPosition = eventData.position;
  // Pressing stops a list that is still coasting, as well as the row below.
  if (VerticalScrollable* list = VerticalScrollable::currentVerticalScrollable())
    if (list->state() == VerticalScrollable::State::inMotion) list->Grab();
  if (_state == State::inMotion) {
    _targetPosition = rt()->anchoredPosition();
    SetState(State::relaxed);
  }
}

void SwipeWorlds::OnBeginDrag(PointerEventData& eventData) {
  if (_state != State::relaxed) return;
  // A SwipeTo leaves the state relaxed, so a drag can begin during its tween, which would
  // otherwise keep overwriting the dragged position.
  _swipeTween.Kill();
  Vector2 d = eventData.position - _initiatePotentialDragPosition;
  // Without a current list even a steep drag moves the row.
  _isVerticalSwipe = VerticalScrollable::currentVerticalScrollable() && std::abs(d.y) > std::abs(d.x);
  SetState(State::dragging);
}

void SwipeWorlds::OnDrag(PointerEventData& eventData) {
  if (std::abs(eventData.delta.x) > std::abs(_deltax)) _deltax = eventData.delta.x;
  if (_state != State::dragging) return;
  float scale = WorldScale();
  if (_isVerticalSwipe) {
    // Pointer movement is in pixels; at a scale of 2, a move of 30 shifts the list or the row by
    // 15 units.
    if (VerticalScrollable* list = VerticalScrollable::currentVerticalScrollable()) list->Move(eventData.delta.y / scale);
  } else {
    Vector2 p = rt()->anchoredPosition();
    rt()->SetAnchoredPosition({p.x + eventData.delta.x / scale, p.y});
  }
}

void SwipeWorlds::OnEndDrag(PointerEventData&) {
  if (_state == State::dragging) {
    // The fling is what the drag left in _deltax; SetState reads it before zeroing it.
    SetState(State::inMotion);
  }
  // Cleared after SetState, which needs the flag to know that the list is to be released.
  _isVerticalSwipe = false;
}

void SwipeWorlds::SwipeTo(LevelInfo level, bool doInstantWorld, bool doInstantLevel) {
  StartSequence(SwipeToCr(level, doInstantWorld, doInstantLevel));
}

Sequence SwipeWorlds::SwipeToCr(LevelInfo level, bool doInstantWorld, bool doInstantLevel) {
  UpdateWidth();
  int index = 0;
  // A world without a page, reported as a negative index, falls back to the first page.
  if (WorldButtonSpawner* spawner = worldButtonSpawner.Get()) index = std::max(0, spawner->PageIndexOf(level.worldNum));
  Vector2 target{-_xIntervals * static_cast<float>(index), rt()->anchoredPosition().y};
  _swipeTween.Kill();
  // Assigned directly, so OnChangeState is not raised. The target is set to the destination at
  // once, so later page steps count from there.
  _state = State::relaxed;
  _targetPosition = target;
  if (doInstantWorld) {
    rt()->SetAnchoredPosition(target);
  } else {
    RectTransform* r = rt();
    _swipeTween = Tween::To([r] { return r->anchoredPosition(); }, [r](Vector2 v) { r->SetAnchoredPosition(v); },
                            target, SWIPE_TO_TIME)
                      .SetUpdate(true)
                      .SetTarget(this);
  }
  co_await NextFrame{};
  for (VerticalScrollable* list : gameObject().GetComponentsInChildren<VerticalScrollable>())
    list->SetPosition(level, doInstantLevel);
  // Waited out even when the world change is instant, so OnSwipeTo comes after the same delay
  // either way.
  co_await WaitUnscaledSeconds{SWIPE_TO_TIME};
  OnSwipeTo.Raise();
}
