/*
 * Fits a panel to a centred column on wide screens and puts its own layout back on others. Start
 * makes the first fit through Apply; from then on the size subscription, held only while enabled,
 * repeats it.
 */
#include "engine/ui/WideScreenToggle.h"

#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

bool WideScreenToggle::IsWideScreen() {
  if (Screen::height() <= 0) return false;
  return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height()) > widescreenAspect;
}

void WideScreenToggle::OnEnable() {
  _onSizeChanged = Subscription(Screen::OnSizeChanged, [this] {
    // A size change before the first fit is ignored, as Start still has that fit to make.
    if (_initialized) Apply();
  });
}

void WideScreenToggle::OnDisable() { _onSizeChanged.Reset(); }

void WideScreenToggle::Apply() {
  RectTransform* rt = rectTransform();
  // Saved before the first SetAnchors below, or the fitted values would be kept as the panel's
  // own.
  if (rt && !_initialized) {
    _anchorMin = rt->anchorMin();
    _anchorMax = rt->anchorMax();
    _sizeDelta = rt->sizeDelta();
  }
  Canvas* root = nullptr;
  if (Canvas* c = GetComponentInParent<Canvas>()) {
    root = c->rootCanvas();
    root->UpdateCanvasRect();  // run before the frame's layout pass: take the screen as it is now
  }
  if (rt && IsWideScreen()) {
    float canvasHeight = static_cast<float>(Screen::height());
    if (RectTransform* rootRect = root ? root->rectTransform() : nullptr) canvasHeight = rootRect->size().y;
    rt->SetAnchors({0.5f, 0}, {0.5f, 1});
    // The vertical anchors span the parent, so a height delta of 0 fills it; a canvas height of
    // 1000 at 0.75 gives a width of 750.
    rt->SetSizeDelta({canvasHeight * widescreenAspect, 0});
  } else if (rt && _initialized) {
    rt->SetAnchors(_anchorMin, _anchorMax);
    rt->SetSizeDelta(_sizeDelta);
  }
  // Set before raising, so that handlers already see initialized() as true.
  _initialized = true;
  OnInit.Raise();
}

}  // namespace engine::ui
