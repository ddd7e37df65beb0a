#pragma once
#include "engine/core/Sequence.h"
#include "scenes/InScene.h"
#include "scenes/SceneSO.h"

// The splash scene's controller: once shown it uncovers the screen, and after splashTime seconds of
// game time it replaces itself with the next scene (the menu), once.
class InSceneSplash : public InScene {
 public:
  float splashTime = 2;
  const SceneSO* sceneToLoad = nullptr;

  bool ready() const { return _ready; }

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Update() override;

 private:
  float _startTime = 0;
  bool _ready = false;
};
