#pragma once
#include "engine/core/Sequence.h"
#include "scenes/InScene.h"
#include "scenes/SceneSO.h"

// The splash scene's controller: once shown it uncovers the screen, and after splashTime seconds of
// game time, or at the first click, tap, key or pad button, it replaces itself with the next scene
// (the menu), once.
class InSceneSplash : public InScene {
 public:
  float splashTime = 2;
  const SceneSO* sceneToLoad = nullptr;

  bool ready() const { return _ready; }

  // A click, tap, key or pad button went down this frame: the player wants past the splashes.
  static bool SkipPressed();
  // Set when the player skipped the extra splash pictures before this scene came: it goes on at
  // once when shown.
  static inline bool skipRequested = false;

  engine::SequenceHandle SetVisibility(bool setVisible) override;
  void Update() override;

 private:
  float _startTime = 0;
  bool _ready = false;
};
