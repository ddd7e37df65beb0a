/*
 * Copies the width of a reference rectangle onto this element: the bound toggle's panel, or else
 * the nearest canvas above. Start binds the toggle and fits once, and OnInit fits again until
 * OnDestroy drops the subscription.
 */
#include "engine/ui/FitToCanvasWidth.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WideScreenToggle.h"

namespace engine::ui {

void FitToCanvasWidth::Start() {
  WideScreenToggle* toggle = waitForWideScreenToggle.Get();
  if (!toggle && autoFindWideScreenToggle)
    if (Transform* p = transform().parent()) toggle = p->gameObject().GetComponentInParent<WideScreenToggle>();
  if (toggle) {
    _toggle = toggle;
    // The callback holds a bare this, so the token is kept to let Unsubscribe remove it before the
    // component goes.
    _token = toggle->OnInit.Subscribe([this] { Fit(); });
  }
  Fit();
}

void FitToCanvasWidth::Fit() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // Sizes are read before the frame's layout pass: bring the canvas up to the screen first.
  if (Canvas* c = GetComponentInParent<Canvas>()) c->rootCanvas()->UpdateCanvasRect();
  RectTransform* reference = nullptr;
  if (WideScreenToggle* t = _toggle.Get()) {
    reference = t->rectTransform();
  } else if (Transform* p = transform().parent()) {
    // The search starts at the parent, so a Canvas on this same object is not taken as its own
    // reference.
    if (Canvas* c = p->gameObject().GetComponentInParent<Canvas>()) reference = c->rectTransform();
  }
  if (reference) rt->SetSizeWithCurrentAnchors(RectAxis::horizontal, reference->size().x);
}

void FitToCanvasWidth::Unsubscribe() {
  if (WideScreenToggle* t = _toggle.Get(); t && _token) t->OnInit.Unsubscribe(_token);
  _token = 0;
  _toggle.Reset();
}

void FitToCanvasWidth::OnDestroy() { Unsubscribe(); }

}  // namespace engine::ui
