/*
 * Writes the curve's value at the current game time into one transform property each frame.
 */
#include "tutorials/Pulse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void Pulse::Update() {
  // The value replaces the property rather than adding to it, and objects with equal curves move
  // in step.
  float v = animationCurve.Evaluate(engine::Time::time);
  engine::Transform& t = transform();
  engine::Vector3 p = t.localPosition();
  switch (pulseType) {
    case PulseType::scale: t.SetLocalScale({v, v, v}); break;
    case PulseType::localY: t.SetLocalPosition({p.x, v, p.z}); break;
    case PulseType::localX: t.SetLocalPosition({v, p.y, p.z}); break;
    case PulseType::rot: t.SetLocalRotation(v); break;
  }
}
