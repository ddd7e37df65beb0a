/*
 * Keeps a graphic's colour transition as two end colours, a start time and a duration. No
 * per-frame update is needed, since tint() works out the present colour from the clock whenever it
 * is asked.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void UIDrawState::Stamp(DrawItem& item) const {
  item.space = space;
  item.sortingLayer = sortingLayer;
  item.sortingOrder = sortingOrder;
  item.objectLayer = objectLayer;
  item.clip = clip;
}

void Graphic::Awake() { RequireRectTransform(); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(); }

float Graphic::FadeClock() const { return _fadeUnscaled ? Time::unscaledTime : Time::time; }

Color Graphic::tint() const {
  if (_fadeDuration <= 0) return _tintTo;
  float t = (FadeClock() - _fadeStart) / _fadeDuration;
  return Color::Lerp(_tintFrom, _tintTo, t);
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  // Read before the fields below change, so a fade that interrupts another starts from the colour
  // now on screen.
  Color now = tint();
  if (!useAlpha) target.a = now.a;
  _tintFrom = now;
  _tintTo = target;
  _fadeUnscaled = ignoreTimeScale;
  // Needs _fadeUnscaled already set, because FadeClock picks its clock by it.
  _fadeStart = FadeClock();
  _fadeDuration = duration > 0 ? duration : 0;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  // The target is built from the current tint, so a colour fade under way stops at the colour it
  // has reached.
  CrossFadeColor(tint().WithAlpha(alpha), duration, ignoreTimeScale, true);
}

bool Graphic::IsRaycastLocationValid(Vector2 localPoint) const {
  RectTransform* rt = rectTransform();
  return rt && rt->rect().Contains(localPoint);
}

}  // namespace engine::ui
