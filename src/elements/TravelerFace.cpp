/*
 * Listens to the traveler's events: a turn glides the face to its new offset, a reset puts it
 * there at once.
 */
#include "elements/TravelerFace.h"

#include "elements/Traveler.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void TravelerFace::Awake() {
  Traveler* t = traveler.Get();
  if (!t) return;
  _onTurn = BlockEventHook(*t, t->OnTurn, [this](engine::Vector2 d) {
    engine::Tween::Kill(&transform());
    engine::Tween::MoveLocal(transform(), {d.x * lookFactor, d.y * lookFactor, 0}, switchLookDirectionDuration);
  });
  _onReset = BlockEventHook(*t, t->OnReset, [this] {
    Traveler* owner = traveler.Get();
    if (!owner) return;
    // A glide still running would drag the face off the position set below.
    engine::Tween::Kill(&transform());
    engine::Vector2 d = owner->direction();
    transform().SetLocalPosition({d.x * lookFactor, d.y * lookFactor, 0});
  });
}
