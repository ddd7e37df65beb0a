/*
 * Adds a sine offset to the angle captured on enable and restores that angle on disable, so
 * repeated enabling does not accumulate an offset.
 */
#include "elements/Wobble.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void Wobble::OnEnable() {
  _restAngle = transform().localRotation();
  _phase = 0;
}

void Wobble::OnDisable() { transform().SetLocalRotation(_restAngle); }

void Wobble::Update() {
  if (period <= 0) return;
  _phase = std::fmod(_phase + engine::Time::deltaTime / period, 1.0f);
  transform().SetLocalRotation(_restAngle + amplitude * std::sin(_phase * 2 * engine::PI));
}
