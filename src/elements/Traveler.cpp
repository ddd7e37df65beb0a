/*
 * Walks back and forth along an axis taken from the parent, reversing when a ray cast ahead meets
 * ground. HandleInitialize fixes the axis, and ResetMe restores the starting direction and slides
 * the object home. OnTurn and OnReset tell listeners of each change after _direction is already
 * updated.
 */
#include "elements/Traveler.h"

#include "bubble/Bubble.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "level/SBlock.h"

using engine::Vector2;
using engine::Vector3;

void Traveler::Awake() {
  _startLocation = transform().localPosition();
  if (SBlock* block = GetComponentInParent<SBlock>()) {
    _onInitialize = BlockEventHook(*block, block->OnInitialize, [this] { HandleInitialize(); });
    _onReset = BlockEventHook(*block, block->OnSectionReset, [this] { ResetMe(); });
  }
}

void Traveler::OnEnable() { _onDie = engine::Subscription(Bubble::OnDie, [this] { ResetMe(); }); }

void Traveler::OnDisable() { _onDie.Reset(); }

void Traveler::HandleInitialize() {
  engine::Transform* parent = transform().parent();
  Vector2 axis = parent ? (doesMoveHorizontal ? parent->right() : parent->up())
                        : (doesMoveHorizontal ? Vector2::right() : Vector2::up());
  // Stored before ResetMe, which copies it back into _direction.
  _startDirection = {axis.x, axis.y, 0};
  _direction = axis;
  if (revertPositionOnSpawn) ResetMe();
}

void Traveler::FaceDirection() {
  transform().SetUp(changeupDirection ? _direction : Vector2::up());
}

void Traveler::ResetMe() {
  // A return still under way must end before a new one starts.
  engine::Tween::Kill(&transform());
  engine::Tween::MoveLocal(transform(), _startLocation, RETURN_TIME);
  _direction = {_startDirection.x, _startDirection.y};
  FaceDirection();
  OnReset.Raise();
}

void Traveler::FixedUpdate() {
  // The patrol stands still while the bubble is hidden.
  if (Bubble::instance && Bubble::instance->isHidden()) return;
  // 1, 2
  Vector3 p = transform().position();
  Vector2 from = Vector2{p.x, p.y} + _direction * lookStartDistance;
  // The cast covers only the stretch between the two distances: 0.1 and 0.5 give a ray of 0.4
  // starting 0.1 ahead. The reversal comes before the step, so the same step already leads away.
  if (engine::Physics2D::Raycast(from, _direction, lookEndDistance - lookStartDistance, groundLayer)) {
    _direction = -_direction;
    if (changeupDirection) FaceDirection();
    OnTurn.Raise(_direction);
  }
  // 3
  Vector2 step = _direction * (speed * ShotTimeManager::DeltaTime(timeScaleResponse));
  transform().Translate({step.x, step.y, 0});
}
