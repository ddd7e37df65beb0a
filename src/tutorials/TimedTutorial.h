#pragma once
#include <vector>

#include "engine/core/Sequence.h"
#include "tutorials/LevelTutorial.h"
#include "tutorials/TutorialMessageSO.h"

// Messages on a timetable: message i comes timeBetweenMessages[i] game seconds after message i - 1
// (the first after the start). The lists pair up; extra entries of either are ignored.
class TimedTutorial : public LevelTutorial {
 public:
  std::vector<TutorialMessageSO> messages;
  std::vector<float> timeBetweenMessages;

  void StartTutorial() override;

 private:
  engine::Sequence RunTutorialCr();
};
