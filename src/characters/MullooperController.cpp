/*
 * Chooses and places the characters of a block each time its section becomes ready, then drives
 * their speech bubbles and the spit. HandleSectionReady fills the current sequence and the doll
 * references, and everything after it works from those: the reset applies the sequence again, the
 * start and win events turn it into a bubble through MakeEmoji, and SpitCr triggers the current
 * doll's animator. Waiting is done in sequences, so no handler blocks.
 */
#include "characters/MullooperController.h"

#include "bubble/Bubble.h"
#include "characters/CharacterHooks.h"
#include "characters/EmojiContainer.h"
#include "characters/EmojiSequenceSetSO.h"
#include "characters/MullooperAnimationController.h"
#include "elements/WinZone.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "level/Prefab.h"
#include "level/SBlock.h"
#include "level/SimplePool.h"
#include "play/CurrentLevel.h"

namespace {

void Show(MullooperAnimationController* doll, bool show) {
  if (doll) doll->gameObject().SetActive(show);
}

void PlaceAt(MullooperAnimationController* doll, float x) {
  if (!doll) return;
  engine::Vector3 p = doll->transform().localPosition();
  doll->transform().SetLocalPosition({x, p.y, p.z});
}

}  // namespace

void MullooperController::Awake() {
  if (SBlock* block = sBlock.Get()) {
    // The block hooks last from Awake to OnDestroy, whereas the subscriptions to the global events
    // are dropped on each disable.
    _onReady = BlockEventHook(*block, block->OnSectionReady, [this] { HandleSectionReady(); });
    _onReset = BlockEventHook(*block, block->OnSectionReset, [this] { HandleSectionReset(); });
  }
}

void MullooperController::OnEnable() {
  _onPreWin = engine::Subscription(WinZone::OnPreWinLevel, [this] { HandleWinLevel(); });
  _onStartLevel = engine::Subscription(CharacterHooks::OnStartNewLevel, [this] { HandleStartLevel(); });
}

void MullooperController::OnDisable() {
  _onPreWin.Reset();
  _onStartLevel.Reset();
}

void MullooperController::OnDestroy() {
  _onReady.Reset();
  _onReset.Reset();
}

void MullooperController::HandleSectionReady() {
  _currentSequence = nullptr;
  if (const EmojiSequenceSetSO* set = emojis.get()) {
    _currentSequence = set->GetSequence(CurrentLevel::levelInfo(), isStartKisser);
    // A level without its own sequence falls back to the default level's, for the same side of the
    // level.
    if (!_currentSequence) _currentSequence = set->GetSequence(EmojiSequenceSetSO::DEFAULT_LEVEL, isStartKisser);
  }

  // Everyone is hidden and both references are cleared before the choice, so the early returns
  // below leave an empty block and not the characters of the previous level.
  Show(zidi.Get(), false);
  Show(crush.Get(), false);
  Show(sweetheart.Get(), false);
  _currentDoll.Reset();
  _secondaryDoll.Reset();
  if (!_currentSequence) {
    engine::LogError("No emoji sequence for this level", this);
    return;
  }

  switch (_currentSequence->mullooperCharacter) {
    case MullooperCharacter::zidi: _currentDoll = zidi; break;
    case MullooperCharacter::crush: _currentDoll = crush; break;
    case MullooperCharacter::sweetheart: _currentDoll = sweetheart; break;
    case MullooperCharacter::crushAndSweetheart:
      _currentDoll = crush;
      _secondaryDoll = sweetheart;
      break;
    default:
      engine::LogError("Out of range: mullooperCharacter", this);
      // Leaves before the ready event is raised, so nobody is shown and listeners are not told of
      // a shooter.
      return;
  }
  // A pooled block may come from a level with the pair, so a lone character goes back to the middle.
  if (_secondaryDoll) {
    // With an offset of 1, crush stands at local x -1 and sweetheart at 1; y and z stay as they
    // are.
    PlaceAt(_currentDoll.Get(), -PAIR_OFFSET);
    PlaceAt(_secondaryDoll.Get(), PAIR_OFFSET);
  } else {
    PlaceAt(_currentDoll.Get(), 0);
  }

  if (MullooperAnimationController* doll = _currentDoll.Get()) {
    Show(doll, true);
    doll->SetStartEnd(_currentSequence);
    // Only the first of a pair supplies the mouth. A character without one leaves the previous
    // reference in place.
    if (doll->startPosition) startPosition = doll->startPosition;
  }
  if (MullooperAnimationController* second = _secondaryDoll.Get()) {
    Show(second, true);
    second->SetStartEnd(_currentSequence);
  }
  if (engine::GameObject* highlight = registerTrajectoryRendererObject.Get()) highlight->SetActive(!isStartKisser);
  // Raised after the sequence, the doll and startPosition are set, since listeners get this
  // controller and may read them at once.
  if (isStartKisser) OnStartPositionReady.Raise(this);
  if (DEBUG) engine::Log(std::string("Characters set: ") + MullooperCharacters::Name(_currentSequence->mullooperCharacter), this);
}

void MullooperController::HandleSectionReset() {
  if (MullooperAnimationController* doll = _currentDoll.Get()) doll->SetStartEnd(_currentSequence);
}

// Start and goal blocks both answer the win; MakeEmojiCr tells them apart by the sequence's
// isPreLevel.
void MullooperController::HandleWinLevel() { MakeEmoji(_currentSequence, false); }

void MullooperController::HandleStartLevel() {
  if (isStartKisser) MakeEmoji(_currentSequence, true);
}

// A missing doll or animator counts as not spitting, so SpitCr cannot wait forever on an empty
// block.
bool MullooperController::IsDollSpitting() const {
  MullooperAnimationController* doll = _currentDoll.Get();
  engine::Animator* a = doll ? doll->animator.Get() : nullptr;
  return a && a->GetCurrentStateInfo(0).IsName(MullooperAnimationController::SPIT_STATE);
}

void MullooperController::SpitWhenDoneWithAnimation() {
  if (!Bubble::instance) return;
  StartSequence(SpitCr());
}

// Checks once a frame until layer 0 has left the spit state, so a running spit is not cut into.
// The doll is looked up again after the wait, because the section may have been set up anew
// meanwhile. The event goes out just before the trigger is set.
engine::Sequence MullooperController::SpitCr() {
  while (IsDollSpitting()) co_await engine::NextFrame{};
  OnStartSpawnAnimation.Raise();
  if (MullooperAnimationController* doll = _currentDoll.Get())
    if (engine::Animator* a = doll->animator.Get()) a->SetTrigger(MullooperAnimationController::SPIT_TRIGGER);
}

// A null sequence starts nothing and gives back an empty handle.
engine::SequenceHandle MullooperController::MakeEmoji(std::shared_ptr<const EmojiSequenceSO> emojiSequence,
                                                      bool isOnStart) {
  if (!emojiSequence) return {};
  return StartSequence(MakeEmojiCr(std::move(emojiSequence), isOnStart));
}

// The sequence is taken by value so that it stays alive through the delay, even if a new section
// replaces _currentSequence.
engine::Sequence MullooperController::MakeEmojiCr(std::shared_ptr<const EmojiSequenceSO> emojiSequence,
                                                  bool isOnStart) {
  // At the win a pre-level sequence gets spitRelease and shows at once, while the others get end
  // and wait delayOnEnd first.
  EmojiPositioning positioning = isOnStart                  ? EmojiPositioning::start
                                 : emojiSequence->isPreLevel ? EmojiPositioning::spitRelease
                                                             : EmojiPositioning::end;
  if (positioning == EmojiPositioning::end) co_await engine::WaitUnscaledSeconds{delayOnEnd};
  if (!emojiContainerPrefab) co_return;
  engine::GameObject* bubble = SimplePool::Spawn(*emojiContainerPrefab, transform().position(), 0);
  if (EmojiContainer* container = bubble ? bubble->GetComponent<EmojiContainer>() : nullptr)
    container->Init(emojiSequence, positioning, this);
}
