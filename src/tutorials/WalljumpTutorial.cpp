/*
 * Ties the lesson's second message to the bubble's wall event; the flag keeps later hits from
 * sending it again.
 */
#include "tutorials/WalljumpTutorial.h"

#include "bubble/Bubble.h"

void WalljumpTutorial::StartTutorial() { Send(message1); }

void WalljumpTutorial::OnEnable() {
  _onHitWall = engine::Subscription(Bubble::OnHitWall, [this] { HandleHitWall(); });
}

void WalljumpTutorial::OnDisable() { _onHitWall.Reset(); }

void WalljumpTutorial::HandleHitWall() {
  if (_isDone) return;
  Send(message2);
  _isDone = true;
}
