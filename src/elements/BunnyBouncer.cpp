/*
 * Loops a scale tween that squashes to SQUASH_SCALE in 0.4 s and releases to full size in 0.2 s,
 * until the object is destroyed.
 */
#include "elements/BunnyBouncer.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void BunnyBouncer::Start() {
  _sequence = engine::TweenSequence::Create();
  _sequence.Append(engine::Tween::Scale(transform(), SQUASH_SCALE, SQUASH_TIME))
      .Append(engine::Tween::Scale(transform(), engine::Vector3::one(), RELEASE_TIME));
  _sequence.SetLoops(-1);
  _sequence.SetTarget(&transform());  // goes with the object
}

void BunnyBouncer::OnDestroy() { _sequence.Kill(); }
