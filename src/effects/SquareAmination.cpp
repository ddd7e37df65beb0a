/*
 * Plays the scale and offset curves over the lifetime, then hands the object back to SimplePool.
 */
#include "effects/SquareAmination.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "level/SimplePool.h"

// Place the object before enabling it: Update writes the position from this start point every
// frame and overrides later moves.
void SquareAmination::OnEnable() {
  _startPosition = transform().localPosition();
  _time = 0;
}

void SquareAmination::Update() {
  _time += engine::Time::deltaTime;
  // A lifetime of zero or less goes straight to the end of the curves instead of dividing by it.
  float p = lifetime > 0 ? _time / lifetime : 1;
  engine::Vector3 scale = transform().localScale();
  transform().SetLocalScale({xScale.Evaluate(p), yScale.Evaluate(p), scale.z});
  engine::Vector2 offset = engine::Vector2::Rotate({xPos.Evaluate(p), yPos.Evaluate(p)}, transform().rotation());
  transform().SetLocalPosition(_startPosition + engine::Vector3(offset));
  if (_time > lifetime) {
    transform().SetParent(nullptr);
    SimplePool::Despawn(&gameObject());
  }
}
