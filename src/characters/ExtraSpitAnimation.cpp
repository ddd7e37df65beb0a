/*
 * Starts an endlessly looping scale punch and kills it in OnDestroy, so the tween does not outlive
 * the object it scales.
 */
#include "characters/ExtraSpitAnimation.h"

#include "engine/tween/TweenSequence.h"

void ExtraSpitAnimation::Start() {
  engine::TweenSequence s = engine::TweenSequence::Create();
  s.Append(engine::Tween::PunchScale(transform(), engine::Vector3::one() * scalePunch, time, vibrato, elasticity));
  s.SetLoops(-1);
  s.SetTarget(&transform());
  _sequence = s;
}

void ExtraSpitAnimation::OnDestroy() { _sequence.Kill(); }
