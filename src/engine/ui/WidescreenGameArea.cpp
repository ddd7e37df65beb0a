#include "engine/ui/WidescreenGameArea.h"

#include "engine/core/GameObject.h"
#include "engine/ui/WideScreenToggle.h"

namespace engine::ui {

void WidescreenGameArea::Start() {
  if (!WideScreenToggle::IsWideScreen()) {
    gameObject().SetActive(false);
    return;
  }
  if (Graphic* g = borderLeft.Get()) g->SetEnabled(true);
  if (Graphic* g = borderRight.Get()) g->SetEnabled(true);
}

}  // namespace engine::ui
