/*
 * Multiplies the angular speed by the chosen clock's frame time.
 */
#include "elements/Rotator.h"

#include "engine/core/Transform.h"

void Rotator::Update() { transform().Rotate(angularVelocity * ShotTimeManager::DeltaTime(timeScaleResponse)); }
