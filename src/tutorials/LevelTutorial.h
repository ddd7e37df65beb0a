#pragma once
#include "engine/core/Behaviour.h"
#include "level/LevelInfo.h"

class TutorialManager;

// Base of the tutorial kinds: which level it teaches and the manager that shows its messages.
class LevelTutorial : public engine::Behaviour {
 public:
  LevelInfo levelInfo;
  TutorialManager* tutorialManager = nullptr;

  void Init(TutorialManager* manager) { tutorialManager = manager; }
  // Stops its sequences and destroys its object.
  virtual void EndTutorial();
  virtual void StartTutorial() = 0;

 protected:
  void Send(const struct TutorialMessageSO& message);
};
