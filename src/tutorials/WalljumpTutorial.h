#pragma once
#include "engine/core/Event.h"
#include "tutorials/LevelTutorial.h"
#include "tutorials/TutorialMessageSO.h"

// Teaches the wall jump: the first message at once, the second when the bubble first sticks to a
// wall (listening from creation on, so an early stick counts too).
class WalljumpTutorial : public LevelTutorial {
 public:
  TutorialMessageSO message1, message2;

  void StartTutorial() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void HandleHitWall();
  bool _isDone = false;
  engine::Subscription _onHitWall;
};
