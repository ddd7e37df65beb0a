#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Sequence.h"

// On the root scene: sets the frame rate (and landscape on television boxes) at creation, and on its
// first frame shows the extra splash screens and then lets the loader open the first scene. A click,
// key or pad button while the game is still opening is kept for the splash, which then goes on to
// the menu at once.
class ApplicationManager : public engine::Behaviour {
 public:
  static constexpr int TARGET_FRAME_RATE = 60;

  bool startupDone() const { return _startupDone; }

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool _opened = false;  // the first scene after the root is shown
  engine::Sequence StartupCr();
  bool _startupDone = false;
};
