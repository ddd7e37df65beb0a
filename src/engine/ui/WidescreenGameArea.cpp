/*
 * Switches the borders and their object by the screen's shape; the subscription spans Awake to
 * OnDestroy because Apply deactivates the very object that must hear the next change.
 */
#include "engine/ui/WidescreenGameArea.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/WideScreenToggle.h"

namespace engine::ui {

void WidescreenGameArea::Awake() {
  _onSizeChanged = Subscription(Screen::OnSizeChanged, [this] { Apply(); });
}

void WidescreenGameArea::OnDestroy() { _onSizeChanged.Reset(); }

void WidescreenGameArea::Apply() {
  bool wide = WideScreenToggle::IsWideScreen();
  if (Graphic* g = borderLeft.Get()) g->SetEnabled(wide);
  if (Graphic* g = borderRight.Get()) g->SetEnabled(wide);
  gameObject().SetActive(wide);
}

}  // namespace engine::ui
