/*
 * Drives the arrows of a paged world menu. ArrowHider works out its visibility afresh from the
 * pager on each state change, swipe or redraw, so it keeps no page number of its own that could go
 * stale. ArrowBouncer loops a small movement, and ArrowClicker passes a click to the pager.
 */
#include "menus/ArrowHider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menus/SwipeWorlds.h"
#include "menus/WorldButtonSpawner.h"

using namespace engine;
using namespace engine::ui;

void ArrowHider::OnEnable() {
  _state = Subscription(SwipeWorlds::OnChangeState, [this](SwipeWorlds::State) { Refresh(); });
  _redraw = Subscription(WorldButtonSpawner::OnDidRedraw, [this] { Refresh(); });
  _swipeTo = Subscription(SwipeWorlds::OnSwipeTo, [this] { Refresh(); });
  Refresh();
}

void ArrowHider::OnDisable() {
  _state.Reset();
  _redraw.Reset();
  _swipeTo.Reset();
}

void ArrowHider::Refresh() {
  ui::Image* img = image.Get();
  SwipeWorlds* swipe = swipeWorlds.Get();
  if (!img || !swipe) return;
  bool shown = false;
  if (swipe->state() == SwipeWorlds::State::relaxed) {
    // The page the pager rests on (or is heading to).
    float width = swipe->pageWidth() > 0 ? swipe->pageWidth() : 1;
    // Pages lie towards negative x: with width 800, a target x of -1600 gives index 2. Of 3 pages
    // that is the last, so only the left arrow shows.
    int index = static_cast<int>(std::lround(-swipe->targetPosition().x / width));
    int count = swipe->worldButtonSpawner.Get() ? swipe->worldButtonSpawner.Get()->pageCount() : 0;
    shown = isRightArrow ? (count > 1 && index < count - 1) : index > 0;
  }
  img->SetColor(shown ? Color::white() : Color::clear());
  img->raycastTarget = shown;
}

void ArrowBouncer::Start() {
  Transform& t = transform();
  Vector3 start = t.localPosition();
  Vector2 right = t.right();
  // Moves against the arrow's own right, so an unrotated arrow starting at x = 100 goes to 90 and
  // back.
  Vector3 away{start.x - right.x * DISTANCE, start.y - right.y * DISTANCE, start.z};
  _sequence = TweenSequence::Create();
  _sequence.Append(Tween::MoveLocal(t, away, 0.3f));
  _sequence.Append(Tween::MoveLocal(t, start, 0.2f));
  _sequence.SetLoops(-1);
  _sequence.SetUpdate(true);
  _sequence.SetTarget(this);
}

void ArrowBouncer::OnDestroy() { _sequence.Kill(); }

void ArrowClicker::Click() {
  if (SwipeWorlds* swipe = swipeWorlds.Get()) swipe->ChangeScreen(direction);
}

void ArrowClicker::OnPointerClick(PointerEventData&) { Click(); }
