/*
 * Ends the level when the bubble touches the goal. A trigger contact that passes the filters marks
 * the zone used and starts a timed sequence, which announces the win, waits, stamps the shared
 * activation time and announces completion. A bubble spawn or the block's section-ready event
 * makes the zone usable again. The current goal and the time stamp are static, so all zones share
 * them and an engine reset clears them.
 */
#include "elements/WinZone.h"

#include "bubble/Bubble.h"
#include "characters/EmojiSequenceSO.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "level/SBlock.h"
#include "platform/Audio.h"

// The function-local static runs the subscription once, however many zones call this.
void WinZone::EnsureResetHook() {
  static const bool hooked = (engine::Engine::onReset.Subscribe([] {
                                _current.Reset();
                                _lastGlobalActivation = 0;
                              }),
                              true);
  (void)hooked;
}

void WinZone::Awake() {
  EnsureResetHook();
  if (SBlock* block = sBlock.Get()) _onSectionReady = BlockEventHook(*block, block->OnSectionReady, [this] { ResetWinZone(); });
}

void WinZone::OnEnable() { _onSpawn = engine::Subscription(Bubble::OnSpawn, [this] { ResetWinZone(); }); }

void WinZone::OnDisable() { _onSpawn.Reset(); }

void WinZone::OnDestroy() {
  _onSectionReady.Reset();
  // Another zone may have become the current goal since, and it must stay registered.
  if (_current == this) _current.Reset();
}

void WinZone::SetCurrent(std::shared_ptr<const EmojiSequenceSO> sequence) {
  EnsureResetHook();
  _current = this;
  _currentEmojiSequence = std::move(sequence);
}

void WinZone::OnTriggerEnter2D(engine::Collider2D& other) {
  if (_isUsed) return;
  // The stamp starts at 0, so contacts before game time 1 are ignored too.
  if (engine::Time::time - _lastGlobalActivation < GLOBAL_COOLDOWN) return;
  if (other.tag() != "Bubble") return;
  if (engine::Animator* a = animator.Get(); a && _currentEmojiSequence)
    a->SetTrigger(MullooperAnimations::Name(_currentEmojiSequence->deliverReceiveAnimation));
  Audio::Switch("switch_surface", "mullooper");
  Audio::Event("bub_hit_object");
  _isUsed = true;
  if (DEBUG) engine::Log("Goal reached", this);
  StartSequence(WinCr());
}

engine::Sequence WinZone::WinCr() {
  OnPreWinLevel.Raise();
  if (Bubble* bubble = Bubble::instance) bubble->Win(transform().position());
  co_await engine::WaitSeconds{SUCK_TIME};
  co_await engine::WaitSeconds{CELEBRATE_TIME};
  // Stamped after both waits: a touch at 10 stamps 12, and goals react again from 13.
  _lastGlobalActivation = engine::Time::time;
  OnWinLevel.Raise();
}
