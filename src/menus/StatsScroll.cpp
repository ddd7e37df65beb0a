/*
 * Turns drags and wheel turns into moves of the content; both end in ScrollBy, which clamps the
 * offset between 0 and Range.
 */
#include "menus/StatsScroll.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

float StatsScroll::Scale() const {
  ui::RectTransform* v = viewport.Get();
  ui::Canvas* canvas = v ? v->canvas() : nullptr;
  // Falling back to 1 keeps the division in OnDrag away from zero.
  return canvas && canvas->scaleFactor > 0 ? canvas->scaleFactor : 1;
}

float StatsScroll::Range() const {
  ui::RectTransform* c = content.Get();
  ui::RectTransform* v = viewport.Get();
  if (!c || !v) return 0;
  // Content of 1740 in a viewport of 1000 can move 740; shorter content gives 0.
  return std::max(0.0f, c->sizeDelta().y - v->size().y);
}

void StatsScroll::ScrollBy(float canvasUnits) {
  ui::RectTransform* c = content.Get();
  if (!c) return;
  Vector2 p = c->anchoredPosition();
  c->SetAnchoredPosition({p.x, std::clamp(p.y + canvasUnits, 0.0f, Range())});
}

void StatsScroll::OnBeginDrag(ui::PointerEventData&) { _state = State::dragging; }

// At scale 1.5, a drag of 30 moves 20 canvas units.
void StatsScroll::OnDrag(ui::PointerEventData& eventData) { ScrollBy(eventData.delta.y / Scale()); }

void StatsScroll::OnEndDrag(ui::PointerEventData&) { _state = State::relaxed; }

void StatsScroll::OnScroll(ui::PointerEventData& eventData) { ScrollBy(-eventData.scrollDelta.y * WHEEL_STEP); }
