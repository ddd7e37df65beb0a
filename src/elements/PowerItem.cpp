/*
 * Handles a pickup that refills the bubble's jumps and then takes itself away for a while. The
 * trigger gives the feedback and the refill, and starts DisappearSomeTime, which moves the item
 * aside, waits respawnTime and brings it back with a fading flash.
 */
#include "elements/PowerItem.h"

#include "play/Assists.h"
#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "effects/ParticleManager.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "platform/Audio.h"
#include "platform/HapticsManager.h"

void PowerItem::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.tag() != "Bubble") return;
  // The bubble hides 100 units to the right of where it went out of play, just as a taken item
  // does: a bubble that dies beside the item would take it again in its hiding place.
  if (Bubble::instance && Bubble::instance->isHidden()) return;
  Audio::Event("bub_hit_refresh");
  if (HapticsManager::instance) HapticsManager::instance->Haptic(MyHapticTypes::LightImpact);
  if (ShotManager::instance) ShotManager::instance->ResetJumps();
  StartSequence(DisappearSomeTime());
  if (Bubble::instance) Bubble::instance->Pickup(gravityScale);
}

engine::Sequence PowerItem::DisappearSomeTime() {
  // Read before the move, so the burst appears where the item was taken.
  engine::Vector3 at = transform().position();
  if (ParticleManager::instance) ParticleManager::instance->Emit(BURST_COUNT, at, particleColor);
  transform().SetPosition(at + engine::Vector3{AWAY_DISTANCE, 0, 0});
  _isAway = true;

  co_await engine::WaitSeconds{respawnTime};
  // Returns to the parent's origin, not to the saved position, so the item must be placed at local
  // zero in its template.
  transform().SetLocalPosition({0, 0, 0});
  _isAway = false;
  Audio::Event("refresh_respawn");
  if (engine::SpriteRenderer* flash = highlightRenderer.Get()) {
    flash->SetEnabled(true);
    // The flash starts at the strength set by the assists, so a factor of 0 makes it invisible
    // from the start.
    flash->color = engine::Color::white().WithAlpha(Assists::EffectFactor());
    engine::Ref<engine::SpriteRenderer> ref(flash);
    engine::Tween::ToAlpha([ref] { return ref ? ref->color : engine::Color::clear(); },
                           [ref](engine::Color c) {
                             if (ref) ref->color = c;
                           },
                           0.0f, HIGHLIGHT_FADE_TIME)
        .SetTarget(flash)
        .OnComplete([ref] {
          if (ref) ref->SetEnabled(false);
        });
  }
}
