/*
 * Spawns the bubble at this object's position and emits a sparkle at a random point near it,
 * skipping whichever instance is null.
 */
#include "play/StartPosition.h"

#include "bubble/Bubble.h"
#include "effects/SparkleParticles.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

void StartPosition::Spawn() {
  engine::Vector2 at = transform().position();
  if (Bubble* bubble = Bubble::instance) bubble->Spawn(at);
  if (SparkleParticles* sparkles = SparkleParticles::instance)
    sparkles->Emit(SPARKLE_COUNT, at + engine::Random::insideUnitCircle() * SPARKLE_SCATTER);
}
