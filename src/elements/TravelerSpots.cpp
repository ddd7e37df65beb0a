/*
 * Plays a two-part scale tween at every turn, squash and then release.
 */
#include "elements/TravelerSpots.h"

#include <cmath>

#include "elements/Traveler.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

engine::Vector3 TravelerSpots::SquishScale(engine::Vector2 d) const {
  // For d (1, 0) and squishAmount 0.2 this gives (1.2, 0.8, 1); the axis of travel grows and the
  // other shrinks.
  return {1 + (std::fabs(d.x) - 0.5f) * 2 * squishAmount, 1 + (std::fabs(d.y) - 0.5f) * 2 * squishAmount, 1};
}

void TravelerSpots::Awake() {
  Traveler* t = traveler.Get();
  if (!t) return;
  _onTurn = BlockEventHook(*t, t->OnTurn, [this](engine::Vector2 d) {
    // A quick second turn replaces the running squash, so two never fight over the scale.
    _sequence.Kill();
    _sequence = engine::TweenSequence::Create();
    _sequence.Append(engine::Tween::Scale(transform(), SquishScale(d), squishDuration))
        .Append(engine::Tween::Scale(transform(), engine::Vector3::one(), unSquishDuration));
    _sequence.SetTarget(&transform());
  });
}

void TravelerSpots::OnDestroy() { _sequence.Kill(); }
