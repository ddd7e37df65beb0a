/*
 * Keeps one character's animator, face and goal zone in step with the emoji sequence last handed
 * to SetStartEnd. That sequence is kept, because the win handler later takes the trigger for the
 * delivery animation from it. The spit clip's event comes back through Spit, which spawns at the
 * mouth.
 */
#include "characters/MullooperAnimationController.h"

#include "characters/EmojiSequenceSO.h"
#include "characters/Face.h"
#include "elements/WinZone.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "play/StartPosition.h"

void MullooperAnimationController::Awake() {
  if (engine::Animator* a = animator.Get()) a->AddEventHandler(SPIT_EVENT, [this] { Spit(); }, this);
}

void MullooperAnimationController::OnEnable() {
  _onPreWin = engine::Subscription(WinZone::OnPreWinLevel, [this] { HandleWinLevel(); });
}

void MullooperAnimationController::OnDisable() { _onPreWin.Reset(); }

void MullooperAnimationController::SetStartEnd(std::shared_ptr<const EmojiSequenceSO> emojiSequence) {
  // A null sequence is stored too: idle, face and goal stay as they were, and HandleWinLevel then
  // does nothing.
  _currentEmojiSequenceSo = std::move(emojiSequence);
  const EmojiSequenceSO* s = _currentEmojiSequenceSo.get();
  if (!s) return;
  if (engine::Animator* a = animator.Get()) a->SetFloat(IDLE_BLEND, s->isPreLevel ? 0.0f : 1.0f);
  // The goal is switched on here before SetCurrent below hands it the sequence.
  if (WinZone* goal = winZone.Get()) goal->gameObject().SetActive(!s->isPreLevel);
  if (Face* f = face.Get()) f->SetIdleExpression(s->expressionType);
  if (!s->isPreLevel)
    if (WinZone* goal = winZone.Get()) goal->SetCurrent(_currentEmojiSequenceSo);
}

void MullooperAnimationController::Spit() {
  if (!gameObject().activeInHierarchy()) return;
  if (StartPosition* mouth = startPosition.Get()) mouth->Spawn();
}

void MullooperAnimationController::HandleWinLevel() {
  if (!_currentEmojiSequenceSo) return;
  if (engine::Animator* a = animator.Get())
    a->SetTrigger(MullooperAnimations::Name(_currentEmojiSequenceSo->deliverReceiveAnimation));
}
