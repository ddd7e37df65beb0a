/*
 * Loops a squash on the face's scale while enabled, and in LateUpdate overrides the rotation and
 * position in world space.
 */
#include "elements/TravelAlongEdgesFace.h"

#include "elements/TravelAlongEdges.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void TravelAlongEdgesFace::OnEnable() {
  _sequence = engine::TweenSequence::Create();
  _sequence.Append(engine::Tween::Scale(transform(), SQUASH_SCALE, SQUASH_TIME))
      .Append(engine::Tween::Scale(transform(), engine::Vector3::one(), RELEASE_TIME));
  // Minus one repeats without end, so OnDisable has to kill the sequence.
  _sequence.SetLoops(-1);
  _sequence.SetTarget(&transform());
}

void TravelAlongEdgesFace::OnDisable() { _sequence.Kill(); }

void TravelAlongEdgesFace::LateUpdate() {
  transform().SetRotation(0);
  TravelAlongEdges* crawler = travelAlongEdges.Get();
  engine::Transform* parent = transform().parent();
  if (!crawler || !parent) return;
  engine::Vector3 base = parent->position();
  engine::Vector2 right = crawler->movingChild ? crawler->movingChild->transform().right() : engine::Vector2::right();
  // Built from the parent's position each frame, so the offset never accumulates: lookFactor 0.1
  // with right (0, 1) puts the face 0.1 above.
  transform().SetPosition({base.x + right.x * lookFactor, base.y + right.y * lookFactor, base.z});
}
