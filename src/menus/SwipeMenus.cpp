/*
 * Moves a horizontal row of pages whose x is zero at the first page and falls by xIntervals for
 * each later one, so positions counted in pages are zero or negative. Drags, tile presses and
 * controller steps set _targetPosition and _state, and pager::Step works from them every frame in
 * Update. The resulting position in pages then goes to the tile placer. While the wheel holds the
 * row, HoldAt places it directly and Step is skipped. Init has to supply the page width and count
 * before a resize can be followed.
 */
#include "menus/SwipeMenus.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "menus/Echelon.h"
#include "menus/ScrollWheelSwiper.h"
#include "menus/ScrollWheelTile.h"
#include "menus/PagerMotion.h"
#include "platform/Audio.h"

using namespace engine;
using namespace engine::ui;

void SwipeMenus::Awake() { _rect = engine::Ref<RectTransform>(&RequireRectTransform()); }

void SwipeMenus::OnEnable() {
  // The subscriptions last only while the pager is enabled, so presses and edge steps do not move
  // a disabled one.
  _tilePress = Subscription(ScrollWheelTile::OnPress, [this](int placement) { HandleTilePress(placement); });
  _edge = Subscription(SelectableSwiper::OnSelected, [this](int direction) {
    ScrollWheelSwiper* wheel = scrollWheelSwiper.Get();
    // The wheel is asked first. The pager steps by itself only if there is no wheel or it declines
    // the direction.
    if (!wheel || !wheel->HandleArrow(direction)) IncreasePosition(direction);
  });
}

void SwipeMenus::OnDisable() {
  _tilePress.Reset();
  _edge.Reset();
}

RectTransform* SwipeMenus::rt() const {
  if (RectTransform* r = _rect.Get()) return r;
  // Covers calls made before Awake has filled _rect.
  return GetComponent<RectTransform>();
}

float SwipeMenus::WorldScale() const {
  Canvas* c = rt()->canvas();
  float s = c ? c->rootCanvas()->scaleFactor : 1;
  // Never zero or negative, because OnDrag divides by it.
  return s > 0 ? s : 1;
}

// With a width of 1080 and 4 pages the row is 3240 wide and x runs from -3240 to 0; a
// startPosition of 1 puts it at -1080, a transition position of -1. The width must not be zero, as
// it is divided by here. The state is set directly, so OnChangeState is not raised.
void SwipeMenus::Init(float width, int pages) {
  xIntervals = width;
  _pages = pages;
  // The row spans from the first page's place to the last one's: x runs from -its width to 0.
  rt()->SetSizeDelta({width * static_cast<float>(std::max(pages - 1, 0)), rt()->sizeDelta().y});
  _targetPosition = {-xIntervals * static_cast<float>(startPosition), 0};
  rt()->SetAnchoredPosition(_targetPosition);
  _state = State::relaxed;
  _transitionPosition = _targetPosition.x / xIntervals;
}

// A window resized: the pages take the new visible width and the pager keeps its page.
void SwipeMenus::FollowWidth() {
  RectTransform* area = wideScreenToggle.Get();
  ScrollWheelTilePlacer* placer = scrollWheelTilePlacer.Get();
  if (!area || !placer || _pages <= 0) return;
  float width = area->rect().width;
  // A width of 1 or less is not a usable layout, and differences under half a unit are ignored so
  // that rounding does not lay the pages out again.
  if (width <= 1 || std::abs(width - xIntervals) < 0.5f) return;
  // The page comes from the target, so a row in flight keeps its destination, while the offset
  // keeps how far it has got. Going from 1080 to 720, a row at -540 is half a page along and lands
  // at -360. Both must be read before xIntervals changes.
  float page = std::nearbyint(-_targetPosition.x / xIntervals);
  float offset = rt()->anchoredPosition().x / xIntervals;
  xIntervals = width;
  rt()->SetSizeDelta({width * static_cast<float>(_pages - 1), rt()->sizeDelta().y});
  int i = 0;
  // The index advances only for tiles that have a page, so the pages stay side by side without
  // gaps.
  for (const Ref<ScrollWheelTile>& t : placer->tiles())
    if (ScrollWheelTile* tile = t.Get(); tile && tile->echelon()) {
      tile->echelon()->Init(width);
      tile->echelon()->GetComponent<RectTransform>()->SetAnchoredPosition({width * static_cast<float>(i++), 0});
    }
  _targetPosition = {-page * width, _targetPosition.y};
  rt()->SetAnchoredPosition({offset * width, rt()->anchoredPosition().y});
}

void SwipeMenus::Update() {
  // The width is settled first, so that Step and the transition below use the same page width.
  FollowWidth();
  if (!_heldByWheel) pager::Step(*rt(), _targetPosition, _state, _deltax, [this](State s) { SetState(s); });
  _transitionPosition = xIntervals > 0 ? rt()->anchoredPosition().x / xIntervals : 0;
  if (ScrollWheelTilePlacer* placer = scrollWheelTilePlacer.Get()) placer->SetTransition(_transitionPosition);
}

void SwipeMenus::SetState(State state) {
  if (state == State::dragging) _beginDragPosition = rt()->anchoredPosition().x;
  if (state == State::inMotion && !_isVerticalSwipe) {
    float x = rt()->anchoredPosition().x;
    float previous = std::nearbyint(_targetPosition.x / xIntervals);
    // The landing page is the row's position plus the fling, rounded, and at most one page from
    // the previous target. At a width of 1080 with the target at -1080, a release at -1500 without
    // a fling gives -1.39 and returns to page -1; a strong leftward fling is clamped to -2, or
    // -2160.
    float p = std::nearbyint(x / xIntervals + _deltax * Time::deltaTime * speedFactor);
    p = std::clamp(p, previous - 1, previous + 1);
    float targetX = std::clamp(p * xIntervals, -rt()->rect().width, 0.0f);
    if (std::abs(targetX - _targetPosition.x) > 0.1f) Audio::Event("ui_swipe_belly");
    _targetPosition = {targetX, _targetPosition.y};
  }
  _state = state;
  // Cleared only after the fling has been read above. State and target are also settled before the
  // event, so listeners that query the pager see the new values.
  _deltax = 0;
  OnChangeState.Raise(state);
}

void SwipeMenus::HoldAt(float position) {
  _heldByWheel = true;
  _isVerticalSwipe = false;
  _deltax = 0;
  Vector2 p = rt()->anchoredPosition();
  // Target and row move together, so nothing is left to catch up on when the wheel lets go. At a
  // width of 1080 a position of -1.5 stands at -1620.
  _targetPosition = {position * xIntervals, _targetPosition.y};
  rt()->SetAnchoredPosition({_targetPosition.x, p.y});
  // Moving, as far as anyone waiting for the pages to settle is concerned.
  if (_state != State::inMotion) {
    _state = State::inMotion;
    OnChangeState.Raise(_state);
  }
}

void SwipeMenus::HandleTilePress(int placement) {
  _heldByWheel = false;
  _isVerticalSwipe = false;
  // The placement is in pages and zero or negative, like the row's x: -2 at a width of 1080 goes
  // to -2160. Anything beyond the row is clamped to its ends.
  _targetPosition = {std::clamp(xIntervals * static_cast<float>(placement), -rt()->rect().width, 0.0f), _targetPosition.y};
  _state = State::inMotion;
  _deltax = 0;
  OnChangeState.Raise(_state);
}

void SwipeMenus::IncreasePosition(int change) {
  _heldByWheel = false;
  _isVerticalSwipe = false;
  _state = State::inMotion;
  float old = _targetPosition.x;
  // Counts from the target and not from where the row is, so quick steps add up: two steps of -1
  // from -1080 aim for -3240 if the row is that long.
  float next = std::clamp(old + xIntervals * static_cast<float>(change), -rt()->rect().width, 0.0f);
  if (std::abs(next - old) < AT_END) {
    // Already at the end: a little nudge says so, and the focus goes back to the page.
    Vector2 p = rt()->anchoredPosition();
    // Only the row is displaced; the target stays, so the page it belongs to does not change.
    rt()->SetAnchoredPosition({p.x + NUDGE * static_cast<float>(change), p.y});
    if (ScrollWheelTile* tile = ScrollWheelTile::current())
      if (Echelon* page = tile->echelon()) page->Activate(true);
  } else {
    _targetPosition = {next, _targetPosition.y};
  }
  _lastControllerInputTime = Time::unscaledTime;
  Audio::Event("ui_swipe_belly");
  OnChangeState.Raise(_state);
}

void SwipeMenus::OnInitializePotentialDrag(PointerEventData& eventData) {
  _initiatePotentialDragPosition = eventData.position;
  _heldByWheel = false;
  // A press catches a moving row where it stands. It has to become relaxed here, because
  // OnBeginDrag accepts no other state.
  if (_state == State::inMotion) {
    _targetPosition = rt()->anchoredPosition();
    SetState(State::relaxed);
  }
}

void SwipeMenus::OnBeginDrag(PointerEventData& eventData) {
  if (_state != State::relaxed) return;
  Vector2 d = eventData.position - _initiatePotentialDragPosition;
  // The menu has no vertical lists of its own: a mostly vertical drag moves nothing.
  _isVerticalSwipe = std::abs(d.y) > std::abs(d.x);
  SetState(State::dragging);
}

void SwipeMenus::OnDrag(PointerEventData& eventData) {
  // Only a larger sideways move replaces _deltax, so a slow last event before the release does not
  // wipe out the fling. It stays in pixels, unlike the row's movement below.
  if (std::abs(eventData.delta.x) > std::abs(_deltax)) _deltax = eventData.delta.x;
  if (_state != State::dragging || _isVerticalSwipe) return;
  Vector2 p = rt()->anchoredPosition();
  rt()->SetAnchoredPosition({p.x + eventData.delta.x / WorldScale(), p.y});
}

void SwipeMenus::OnEndDrag(PointerEventData&) {
  // The flag is cleared before SetState so that the row still settles on a page, and a vertical
  // drag's sideways jitter is zeroed so that it does not count as a fling.
  bool vertical = _isVerticalSwipe;
  _isVerticalSwipe = false;
  if (_state == State::dragging) {
    if (vertical) _deltax = 0;
    SetState(State::inMotion);
  }
}

void SelectableSwiper::OnSelect(BaseEventData& eventData) {
  Selectable::OnSelect(eventData);
  OnSelected.Raise(direction);
}

void SelectableSwiper::OnMove(AxisEventData& eventData) {
  // The step follows the push and not the direction field: left is 1, right is -1. The base class
  // is not called for these, so its own sideways navigation does not run.
  if (eventData.moveDir == MoveDirection::left || eventData.moveDir == MoveDirection::right) {
    eventData.Use();
    OnSelected.Raise(eventData.moveDir == MoveDirection::left ? 1 : -1);
    return;
  }
  Selectable::OnMove(eventData);
}
