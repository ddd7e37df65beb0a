/*
 * Flashes a block's highlight on a bounce and tells its listeners.
 */
#include "bubble/SuperBounce.h"

#include "play/Assists.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

void SuperBounce::Trigger() {
  if (engine::SpriteRenderer* r = highlightRenderer) {
    r->SetEnabled(true);
    r->color = engine::Color::white().WithAlpha(Assists::EffectFactor());
    // The tween can outlast the block, so its callbacks hold a Ref and check it before touching
    // the renderer.
    engine::Ref<engine::SpriteRenderer> ref(r);
    engine::Tween::ToAlpha([ref] { return ref ? ref->color : engine::Color::clear(); },
                           [ref](engine::Color c) {
                             if (ref) ref->color = c;
                           },
                           0.0f, FLASH_TIME)
        .OnComplete([ref] {
          if (ref) ref->SetEnabled(false);
        });
  }
  // Raised even when there is no highlight to flash.
  OnTrigger.Raise();
}
