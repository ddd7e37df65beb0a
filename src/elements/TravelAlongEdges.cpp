/*
 * Moves the crawler a step at a time and steers it with ray casts, first ahead and then towards
 * the surface. HandleSectionReady looks for the starting wall and sets _simulate, without which
 * FixedUpdate does nothing. A wall ahead changes the direction at once; a lost surface starts
 * GoToRotationCr, and _isLerping holds the crawl until it ends. _timeSinceRotate silences the
 * probes after a turn. The bubble's death and a section reset both start the run over.
 */
#include "elements/TravelAlongEdges.h"

#include <cmath>

#include "bubble/Bubble.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "level/SBlock.h"

using engine::Vector2;
using engine::Vector3;

namespace {

bool BubbleHidden() { return Bubble::instance && Bubble::instance->isHidden(); }

// Keeps only the larger component, as a unit axis: (0.9, 0.1) becomes (1, 0). A tie goes to y.
Vector2 SnapToAxis(Vector2 v) {
  if (std::fabs(v.x) > std::fabs(v.y)) return {engine::Mathf::Sign(v.x), 0};
  return {0, engine::Mathf::Sign(v.y)};
}

}  // namespace

void TravelAlongEdges::Awake() {
  _startLocalPosition = transform().localPosition();
  if (!movingChild) engine::LogError("A crawler needs a moving child", this);
  _sblock = GetComponentInParent<SBlock>();
  if (_sblock) {
    _onReady = BlockEventHook(*_sblock, _sblock->OnSectionReady, [this] { HandleSectionReady(); });
    _onReset = BlockEventHook(*_sblock, _sblock->OnSectionReset, [this] { HandleSectionReset(); });
  }
}

void TravelAlongEdges::OnEnable() {
  // Holds the crawler still until HandleSectionReady sets it again.
  _simulate = false;
  // A pooled block comes back wherever its crawler last was: start again from the template's cell.
  transform().SetLocalPosition(_startLocalPosition);
  // Must follow the restored local position, since the starting probes are cast from this world
  // point.
  _startPosition = transform().position();
  _onDie = engine::Subscription(Bubble::OnDie, [this] { HandleSectionReset(); });
}

void TravelAlongEdges::OnDisable() {
  _onDie.Reset();
  StopTurn();
  engine::Tween::Kill(&transform());
}

// Exact quarter turns: directions stay on the axes lap after lap.
Vector2 TravelAlongEdges::TurnWithSense(Vector2 v) const {
  return travelsClockwise ? Vector2{v.y, -v.x} : Vector2{-v.y, v.x};
}
Vector2 TravelAlongEdges::TurnAgainstSense(Vector2 v) const {
  return travelsClockwise ? Vector2{-v.y, v.x} : Vector2{v.y, -v.x};
}

Vector2 TravelAlongEdges::position2D() const {
  Vector3 p = transform().position();
  return {p.x, p.y};
}

void TravelAlongEdges::LookUp(Vector2 up) {
  if (engine::GameObject* body = movingChild.Get())
    body->transform().SetRotation(up == Vector2::zero() ? 0.0f : engine::Transform::AngleOfUp(up));
}

void TravelAlongEdges::StopTurn() {
  _turn.Stop();
  _turn = {};
  // A turn cut short must not leave its behaviour switched off.
  if (_isLerping)
    if (engine::Behaviour* b = disableOnCorner.Get()) b->SetEnabled(true);
  _isLerping = false;
}

void TravelAlongEdges::HandleSectionReady() {
  StopTurn();
  _hasHitFirstWall = false;
  _isLerping = false;
  _simulate = true;
  _startUp = Vector2::zero();

  static constexpr Vector2 PROBES[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};  // the right wall wins
  Vector2 from{_startPosition.x, _startPosition.y};
  engine::RaycastHit2D hit;
  for (Vector2 d : PROBES) {
    hit = engine::Physics2D::Raycast(from, d, START_PROBE_LENGTH, groundLayer);
    if (hit) {
      _startUp = -d;
      break;
    }
  }
  // With a wall on the right and counter-clockwise travel, up (-1, 0) gives direction (0, -1).
  // Turning that once more gives (1, 0), back at the wall, which is how FixedUpdate aims its
  // surface probe. Without a wall the direction is zero and no step is taken.
  _direction = TurnWithSense(_startUp);
  if (hit) {
    Vector2 onSurface = hit.point + hit.normal * distanceToWall;
    // An earlier slide still running would pull against the new one.
    engine::Tween::Kill(&transform());
    engine::Tween::Move(transform(), {onSurface.x, onSurface.y, transform().position().z}, PLACE_TIME);
  }
  if (movingChild) LookUp(_startUp);
}

void TravelAlongEdges::HandleSectionReset() {
  StopTurn();
  HandleSectionReady();
}

void TravelAlongEdges::SetDirection(Vector2 direction, Vector2 newUp) {
  // During a turn the whole call is dropped, the new direction included.
  if (_isLerping) return;
  _direction = direction;
  StopTurn();
  _turn = StartSequence(GoToRotationCr(newUp));
}

void TravelAlongEdges::FixedUpdate() {
  // 1
  if (_isLerping || !_simulate || BubbleHidden()) return;
  // 2, 3
  _timeSinceRotate += engine::Time::fixedDeltaTime;
  Vector2 step = _direction * (speed * ShotTimeManager::DeltaTime(timeScaleResponse));
  transform().Translate({step.x, step.y, 0});
  // 4
  if (_timeSinceRotate < NO_PROBE_TIME) return;

  // 5, 6: a wall ahead is an inner corner; climb it at once.
  Vector2 at = position2D();
  if (engine::RaycastHit2D ahead = engine::Physics2D::Raycast(at, _direction, lookAhead, groundLayer)) {
    if (DEBUG) engine::Log("hit forward", this);
    _timeSinceRotate = 0;
    // Must come before _direction changes, as the new up is the reverse of the old travel.
    // Counter-clockwise along a ceiling, (1, 0) gives up (-1, 0) and then direction (0, -1), down
    // the wall.
    LookUp(-_direction);
    _direction = TurnAgainstSense(_direction);
    // Uses the new direction, so the crawler lands distanceToWall off the new wall and 0.4 along
    // it, away from the corner.
    Vector2 p = ahead.point + ahead.normal * distanceToWall + _direction * INNER_CORNER_STEP;
    transform().SetPosition({p.x, p.y, transform().position().z});
    _hasHitFirstWall = true;
    return;
  }

  // 7
  engine::RaycastHit2D surface =
      engine::Physics2D::Raycast(at, TurnWithSense(_direction), SURFACE_PROBE_LENGTH, groundLayer);
  if (!surface) {
    // 8: the surface fell away, an outer corner; but only once per surface found.
    if (!_hasHitFirstWall) return;
    if (DEBUG) engine::Log("went over edge", this);
    // Counter-clockwise down a right-hand wall, (0, -1) becomes (1, 0), under the block, and the
    // old direction becomes the body's up.
    SetDirection(TurnWithSense(_direction), _direction);
    // Until a probe finds the next face the crawler goes straight on, instead of turning again in
    // empty air.
    _hasHitFirstWall = false;
    return;
  }

  // 9
  if (DEBUG) engine::Log("keep clinging to wall", this);
  // Setting the gap afresh each step stops small errors from adding up, and a slightly tilted
  // normal cannot push the crawler along the surface.
  Vector2 p = surface.point + SnapToAxis(surface.normal) * distanceToWall;
  transform().SetPosition({p.x, p.y, transform().position().z});
  _hasHitFirstWall = true;
}

engine::Sequence TravelAlongEdges::GoToRotationCr(Vector2 newUp) {
  // 1, 2
  OnCorner.Raise();
  float target = engine::Transform::AngleOfUp(newUp);
  _isLerping = true;
  if (engine::Behaviour* b = disableOnCorner.Get()) b->SetEnabled(false);
  // 3, 4
  engine::GameObject* body = movingChild.Get();
  float start = body ? body->transform().rotation() : target;
  // Takes the shorter way round: from 350 to 80 degrees it turns 90, not -270.
  float turn = engine::Mathf::DeltaAngle(start, target);
  float t = 0;
  // With a cornerDuration of zero the loop is skipped and the body goes straight to the target
  // angle.
  while (t < cornerDuration) {
    if (engine::GameObject* b = movingChild.Get()) b->transform().SetRotation(start + turn * (t / cornerDuration));
    co_await engine::NextPhysicsStep{};
    t += engine::Time::fixedDeltaTime;
  }
  // 5
  if (engine::GameObject* b = movingChild.Get()) b->transform().SetRotation(target);
  if (engine::Behaviour* b = disableOnCorner.Get()) b->SetEnabled(true);
  _isLerping = false;
  // Counts from the end of the swing, so the crawler first moves on for NO_PROBE_TIME before it
  // looks for the new face.
  _timeSinceRotate = 0;
}
