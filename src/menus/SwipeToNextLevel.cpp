/*
 * Watches where its own pivot lies across the visible area each frame and asks the scene loader to
 * go back once the pivot has come in from the left.
 */
#include "menus/SwipeToNextLevel.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "scenes/SceneLoader.h"

using namespace engine;

void SwipeToNextLevel::LateUpdate() {
  auto* own = GetComponent<ui::RectTransform>();
  if (!own) return;
  float left = 0, width = static_cast<float>(Screen::width());
  if (ui::RectTransform* area = visibleArea.Get()) {
    Rect r = area->screenRect();
    left = r.x;
    width = r.width;
  }
  Rect mine = own->screenRect();
  float x = mine.x + mine.width * own->pivot().x - left;
  if (x <= 0) {
    _isTriggered = false;  // back out of view: ready again
    return;
  }
  // In an area 1000 wide, a pivot between 0 and 300 fires.
  if (_isTriggered || x >= TRIGGER_WIDTH * width) return;
  // Leaves _isTriggered unset, so a busy loader only delays the trigger to a later frame.
  if (!SceneLoader::instance || SceneLoader::instance->isWorking()) return;
  _isTriggered = true;
  SceneLoader::instance->Back(false);
}
