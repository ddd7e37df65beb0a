/*
 * Each LateUpdate compares a page's first corner with the visible area's and switches the page's
 * canvas by that distance.
 */
#include "menus/HideLevelsOffScreen.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

void HideLevelsOffScreen::LateUpdate() {
  auto* own = GetComponent<ui::RectTransform>();
  ui::RectTransform* area = wideScreenToggle.Get();
  ui::Canvas* c = canvas.Get();
  if (!own || !area || !c) return;
  auto mine = own->GetScreenCorners();
  auto ref = area->GetScreenCorners();
  for (size_t i = 0; i < 4; ++i) {
    _corners[i] = {mine[i].x, mine[i].y, 0};
    _refCorners[i] = {ref[i].x, ref[i].y, 0};
  }
  // Both measured in screen pixels, so the canvas scale drops out.
  float width = std::abs(_refCorners[2].x - _refCorners[0].x);
  // An area under a pixel wide gives no usable ratio, so the canvas keeps its state.
  if (width < 1) return;
  // With an area 1000 pixels wide, a 990 pixel offset gives 0.99 and hides the page.
  _distance = std::abs(_corners[0].x - _refCorners[0].x) / width;
  bool show = _distance < hideDistanceInScreenWidths;
  if (c->enabled() != show) c->SetEnabled(show);
}
