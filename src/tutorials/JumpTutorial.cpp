#include "tutorials/JumpTutorial.h"

#include "bubble/ShotManager.h"

void JumpTutorial::StartTutorial() {
  StartSequence(FirstTwoMessagesCr());
  _isStarted = true;
}

engine::Sequence JumpTutorial::FirstTwoMessagesCr() {
  co_await engine::WaitSeconds{message1Time};
  _didFirstMessage = true;
  Send(message1);
}

void JumpTutorial::OnEnable() {
  _onStartSwipe = engine::Subscription(ShotManager::OnStartSwipe, [this] { HandleStartSwipe(); });
}

void JumpTutorial::OnDisable() { _onStartSwipe.Reset(); }

void JumpTutorial::HandleStartSwipe() {
  if (_isDone || !_isStarted || !_didFirstMessage) return;
  Send(message2);
  _isDone = true;
}
