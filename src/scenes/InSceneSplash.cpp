/*
 * Waits in Update from the moment the scene is shown until the time is up or a skip comes, then
 * asks the loader for the next scene. SetVisibility notes the start time and arms the wait; hiding
 * disarms it.
 */
#include "scenes/InSceneSplash.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "scenes/SceneLoader.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

bool InSceneSplash::SkipPressed() {
  if (Input::anyKeyDown()) return true;
  for (const Touch& t : Input::touches())
    if (t.phase == TouchPhase::began) return true;
  for (const ControllerPtr& pad : InputMap::pads())
    if (pad && pad->GetAnyButtonDown()) return true;
  return false;
}

SequenceHandle InSceneSplash::SetVisibility(bool setVisible) {
  if (!setVisible) {
    _ready = false;
    return {};
  }
  _startTime = Time::time;
  _ready = true;
  // The loader leaves the screen covered; the scene being shown uncovers it.
  if (TransitionCanvas::instance) TransitionCanvas::instance->ActivateTransition(false, false);
  return {};
}

void InSceneSplash::Update() {
  if (!_ready) return;
  bool skip = skipRequested || SkipPressed();
  if (!skip && Time::time - _startTime <= splashTime) return;
  // The flag is static and would outlive this scene, skipping the next splash too. Clearing _ready
  // before the loader is called keeps later frames from asking again.
  skipRequested = false;
  _ready = false;
  if (SceneLoader::instance) SceneLoader::instance->ReplaceScene(sceneToLoad);
}
