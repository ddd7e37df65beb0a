#pragma once
#include "engine/core/Event.h"
#include "engine/core/Sequence.h"
#include "tutorials/LevelTutorial.h"
#include "tutorials/TutorialMessageSO.h"

// Teaches the shot: the first message a while after the level starts, the second at the first
// swipe after the first message is up; the second closes once that swipe has launched the bubble.
class JumpTutorial : public LevelTutorial {
 public:
  TutorialMessageSO message1, message2;
  float message1Time = 0;

  void StartTutorial() override;
  void OnEnable() override;
  void OnDisable() override;

  bool isDone() const { return _isDone; }

 private:
  engine::Sequence FirstTwoMessagesCr();
  void HandleStartSwipe();
  void HandleStartShot();
  bool _didFirstMessage = false;
  bool _isDone = false;
  bool _isStarted = false;
  bool _isClosed = false;
  engine::Subscription _onStartSwipe, _onStartShot;
};
