#include "scenes/InSceneSplash.h"

#include "engine/core/Time.h"
#include "scenes/SceneLoader.h"
#include "scenes/TransitionCanvas.h"

using namespace engine;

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
  if (!_ready || Time::time - _startTime <= splashTime) return;
  _ready = false;
  if (SceneLoader::instance) SceneLoader::instance->ReplaceScene(sceneToLoad);
}
