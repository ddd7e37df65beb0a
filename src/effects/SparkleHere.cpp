/*
 * Emits a single sparkle through the shared SparkleParticles at a random point around the object,
 * each time sparkleTime has passed.
 */
#include "effects/SparkleHere.h"

#include "effects/SparkleParticles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

// The mark lies in the future: with a sparkleTime of 2, the first sparkle comes 2 to 4 s after
// enabling.
void SparkleHere::OnEnable() {
  // A random phase, so that spawners enabled together do not sparkle together.
  _lastSparkleTime = engine::Time::time + engine::Random::value() * sparkleTime;
}

void SparkleHere::Update() {
  float now = engine::Time::time;
  if (now - _lastSparkleTime <= sparkleTime) return;
  if (SparkleParticles::instance) {
    engine::Vector2 p = transform().position();
    SparkleParticles::instance->Emit(1, p + engine::Random::insideUnitCircle() * sparkleRadius);
  }
  _lastSparkleTime = now;
}
