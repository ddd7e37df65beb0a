/*
 * Scrolls a column by writing the y of its own anchored position, where 0 shows the first rows and
 * maxScroll the last. Move, Grab and Release take the state between relaxed, dragging and
 * inMotion; Update does the coasting, the spring back at the ends and the scroll sound. Movement
 * samples gathered frame by frame become the fling speed on release. The two small behaviours at
 * the end decide which list is the shared current one.
 */
#include "menus/VerticalScrollable.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "platform/Audio.h"

using namespace engine;
using namespace engine::ui;

void VerticalScrollable::Awake() { RequireRectTransform(); }

void VerticalScrollable::OnDisable() { _tween.Kill(); }

void VerticalScrollable::OnDestroy() {
  // The tween's callbacks hold this pointer, so it must be stopped before the object goes.
  _tween.Kill();
  if (_current.Get() == this) _current.Reset();
}

float VerticalScrollable::scroll() const { return GetComponent<RectTransform>()->anchoredPosition().y; }

void VerticalScrollable::SetScroll(float y) {
  RectTransform* rt = GetComponent<RectTransform>();
  rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
}

float VerticalScrollable::contentHeight() const { return GetComponent<RectTransform>()->rect().height; }

float VerticalScrollable::viewportHeight() const {
  RectTransform* v = viewport.Get();
  // Without a viewport the content counts as fully visible, which makes maxScroll 0.
  return v ? v->rect().height : contentHeight();
}

float VerticalScrollable::maxScroll() const { return std::max(0.0f, contentHeight() - viewportHeight()); }

void VerticalScrollable::Record(float sample) {
  deltaYs.push_back(sample);
  while (static_cast<int>(deltaYs.size()) > pointsToAverageVelocityOver) deltaYs.erase(deltaYs.begin());
}

void VerticalScrollable::SetState(State state) {
  _state = state;
  if (state == State::relaxed) {
    _deltay = 0;
  } else if (state == State::inMotion) {
    // The fling speed is the mean of the recorded samples, not the last one: 0, 0, 10, 20, 20
    // gives 8 + 2 = 10 units per frame. Clearing them afterwards keeps this drag out of the next
    // fling.
    _deltay = deltaYs.empty() ? 0 : std::accumulate(deltaYs.begin(), deltaYs.end(), 0.0f) / deltaYs.size();
    deltaYs.clear();
  }
}

void VerticalScrollable::Move(float amount) {
  // A running SetPosition tween would keep writing the scroll and fight the drag.
  _tween.Kill();
  // Only a relaxed list becomes dragging here. One that is coasting stays inMotion, so Grab has to
  // come first to turn a coast into a drag.
  if (_state == State::relaxed) SetState(State::dragging);
  if (std::abs(amount) > std::abs(_deltay)) _deltay = amount;
  _scrollDistanceSinceLastBlub += amount;
  Record(amount);
  _didMoveThisFrame = true;
  // The position is not clamped, so a drag can pull the column past its ends; Update brings it
  // back once the state is inMotion.
  SetScroll(scroll() + amount);
}

void VerticalScrollable::Grab() {
  if (_state == State::inMotion) {
    SetState(State::relaxed);
    _deltay = 0;
  }
}

void VerticalScrollable::Release() {
  if (_state == State::dragging) SetState(State::inMotion);
}

void VerticalScrollable::SetCurrent() { _current = Ref<VerticalScrollable>(this); }

void VerticalScrollable::SetNotCurrent() {
  if (_current.Get() == this) _current.Reset();
}

void VerticalScrollable::ControllerMove(float moveY) {
  if (moveY == 0) return;
  // Only the sign of the stick counts: with the default speed, 0.3 and 1.0 both give Move(-10),
  // towards the first rows.
  Move(-(moveY > 0 ? 1.0f : -1.0f) * controllerScrollSpeed);
}

void VerticalScrollable::SetPosition(LevelInfo level, bool instant) {
  // Centres the level's row; with rows of a known height the view keeps to whole rows (with an
  // even number in view, the level's row is the upper of the middle two), so none is cut.
  float n = static_cast<float>(std::max(slotRows, 1));
  // Integer division turns the level number into a row: level 7 with 3 columns is in row 2,
  // counted from 0.
  float row = static_cast<float>(level.levelNum / std::max(slotColumns, 1));
  float h = contentHeight(), v = viewportHeight();
  // With h 1000, n 10, v 300 and row 5 this is 500 - (150 - 50) = 400: the view covers 400 to 700
  // and the row, 500 to 600, sits in its middle.
  float target = h * row / n - (v / 2 - h / (2 * n));
  if (slotHeight > 0) {
    int inView = std::max(1, static_cast<int>(std::lround(v / slotHeight)));
    // With rows of 100 and a view of 400, inView is 4 and (4 - 1) / 2 is 1, so row 5 gives 400 and
    // rows 4 to 7 are in view.
    target = (row - static_cast<float>((inView - 1) / 2)) * slotHeight;
  }
  // The inner max keeps the upper bound from falling below the lower one when the content is
  // shorter than the view; std::clamp requires that.
  target = std::clamp(target, 0.0f, std::max(0.0f, h - v));
  _tween.Kill();
  // Ends any coasting, since Update would otherwise move the column while the tween does too.
  SetState(State::relaxed);
  if (instant) {
    SetScroll(target);
    return;
  }
  _tween = Tween::To([this] { return scroll(); }, [this](float y) { SetScroll(y); }, target, SET_POSITION_TIME)
               .SetUpdate(true)
               .SetTarget(this);
}

void VerticalScrollable::OnScroll(PointerEventData& eventData) {
  // Wheel down shows the levels further down.
  Move(-eventData.scrollDelta.y * WHEEL_STEP);
  // Lets go at once, so a notch on a relaxed list goes on as a coast instead of leaving it in the
  // dragging state.
  Release();
}

void VerticalScrollable::Update() {
  // Decays in every state, not just while coasting: at the default drag a speed of 100 becomes 95,
  // then 90.25.
  _deltay *= drag;
  if (_state == State::inMotion) {
    _scrollDistanceSinceLastBlub += _deltay;
    float screenX = GetComponent<RectTransform>()->screenRect().x;
    // The pull towards the autoscroll speed works only while the left edge of the column is inside
    // the screen.
    if (screenX > 0 && screenX < static_cast<float>(Screen::width()) && std::abs(autoscroll) > 0.01f)
      _deltay = Mathf::Lerp(_deltay, autoscroll, AUTOSCROLL_PULL);
    float y = scroll() + _deltay;
    SetScroll(y);
    if (y < 0) {
      _deltay = 0;
      // Goes a tenth of the way back each frame: from -50 to -45, then -40.5. The speed is zeroed
      // first, so the fling does not push against the spring.
      SetScroll(Mathf::LerpUnclamped(y, 0, SPRING_BACK));
    } else if (y > contentHeight() - viewportHeight()) {
      _deltay = 0;
      SetScroll(Mathf::LerpUnclamped(y, maxScroll(), SPRING_BACK));
      // Raised in every frame that finds the position past the end, so one fling can raise it many
      // times while the column springs back.
      OnHitBottom.Raise();
    }
  }
  // The distance is a signed sum, so moving back and forth cancels out and makes no sound.
  if (std::abs(_scrollDistanceSinceLastBlub) > scrollToTriggerBlub) {
    if (std::abs(_deltay) - autoscroll > 0) Audio::Event("ui_lvl_scroll");
    _scrollDistanceSinceLastBlub = 0;
  }
  // A frame without a Move counts as a zero sample. Holding still before letting go therefore
  // drains the fling: after five such frames, by default, the mean is 0.
  if (!_didMoveThisFrame) Record(0);
  _didMoveThisFrame = false;
}

void VerticalScrollableInView::Update() {
  VerticalScrollable* list = verticalScrollable.Get();
  if (!list) return;
  RectTransform* area = list->viewport.Get() ? list->viewport.Get() : list->GetComponent<RectTransform>();
  Rect r = area->screenRect();
  float centre = r.x + r.width / 2;
  // Measures from the middle of the viewport. Moving away does not clear the current list; it
  // stays until something else replaces or releases it.
  if (std::abs(centre - Screen::width() / 2.0f) < CENTRE_DISTANCE &&
      VerticalScrollable::currentVerticalScrollable() != list)
    list->SetCurrent();
}

void VerticalScrollableCurrentClick::Update() {
  VerticalScrollable* list = verticalScrollable.Get();
  // Acts only in the frame the button goes down. SetNotCurrent clears nothing but its own list, so
  // when a press lands on another list the result is the same whichever of the two updates first.
  if (!list || !Input::GetMouseButtonDown(0)) return;
  RectTransform* area = list->viewport.Get() ? list->viewport.Get() : list->GetComponent<RectTransform>();
  if (area->ContainsScreenPoint(Input::mousePosition()))
    list->SetCurrent();
  else
    list->SetNotCurrent();
}
