/*
 * Ends a tutorial together with its object, and passes messages on only when a manager is set.
 */
#include "tutorials/LevelTutorial.h"

#include "engine/core/GameObject.h"
#include "tutorials/TutorialManager.h"

void LevelTutorial::EndTutorial() {
  StopAllSequences();
  engine::Destroy(&gameObject());
}

void LevelTutorial::Send(const TutorialMessageSO& message) {
  if (tutorialManager) tutorialManager->SendMessage(message);
}
