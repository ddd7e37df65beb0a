#include "tutorials/JumpTutorial.h"

#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "tutorials/TutorialManager.h"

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
  _onStartShot = engine::Subscription(Bubble::OnStartShot, [this](engine::Vector2) { HandleStartShot(); });
}

void JumpTutorial::OnDisable() {
  _onStartSwipe.Reset();
  _onStartShot.Reset();
}

// "Let go to shoot" has nothing more to say once the bubble is off; an aim let go without a shot
// leaves it up.
void JumpTutorial::HandleStartShot() {
  if (!_isDone || _isClosed) return;
  _isClosed = true;
  if (tutorialManager) tutorialManager->CloseMessages();
}

void JumpTutorial::HandleStartSwipe() {
  if (_isDone || !_isStarted || !_didFirstMessage) return;
  Send(message2);
  _isDone = true;
}
