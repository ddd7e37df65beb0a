/*
 * Runs the timetable as one sequence that waits out each delay, then sends the message paired with
 * it.
 */
#include "tutorials/TimedTutorial.h"

#include <algorithm>

void TimedTutorial::StartTutorial() { StartSequence(RunTutorialCr()); }

engine::Sequence TimedTutorial::RunTutorialCr() {
  size_t count = std::min(messages.size(), timeBetweenMessages.size());
  for (size_t i = 0; i < count; ++i) {
    co_await engine::WaitSeconds{timeBetweenMessages[i]};
    Send(messages[i]);
  }
}
