/*
 * Moves and colours the line of spit that trails the bubble. Shots, bounces, landings, hiding and
 * spawning collapse the line onto the bubble, wall hits and corners pin a bend, and Follow moves
 * the tail after the movement of each physics step. LateUpdate tints the lines from colours kept
 * here, which Blink animates.
 */
#include "bubble/BubbleTrail.h"

#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "bubble/ShotTimeManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "level/SBlock.h"

using engine::Color;
using engine::Vector2;
using engine::Vector3;

void BubbleTrail::Awake() {
  _lineRenderer = GetComponent<engine::LineRenderer>();
  if (_lineRenderer) {
    _lineRenderer->SetPositionCount(3);
    _orgColor = _startColor = _lineRenderer->startColor;
    _orgEndColor = _endColor = _lineRenderer->endColor;
  }
  if (trailOutline) trailOutline->SetPositionCount(3);
  if (childParticleSystem) _dripColor = childParticleSystem->startColor;
}

void BubbleTrail::OnEnable() {
  _onShot = engine::Subscription(Bubble::OnStartShot, [this](Vector2) { ResetTrail(); });
  _onEndAir = engine::Subscription(Bubble::OnEndAir, [this] { ResetTrail(); });
  _onBounce = engine::Subscription(Bubble::OnBounce, [this](BubbleAxis) { ResetTrail(); });
  _onHide = engine::Subscription(Bubble::OnHideAway, [this] { ResetTrail(); });
  _onSpawn = engine::Subscription(Bubble::OnSpawn, [this] { ResetTrail(); });
  // ResetTrail clears the bend, so when one landing raises both OnEndAir and OnHitWall, the bend
  // survives just if OnHitWall comes second.
  _onHitWall = engine::Subscription(Bubble::OnHitWall, [this] { Bend(); });
  _onCorner = engine::Subscription(Bubble::OnCorner, [this] { Bend(); });
  _onAfterMove = engine::Subscription(Bubble::OnAfterMove, [this] { Follow(); });
  _onRegain = engine::Subscription(ShotManager::OnRegainShots, [this] { Blink(); });
  ResetTrail();
}

void BubbleTrail::OnDisable() {
  // The events are static and can outlive this object, while the callbacks hold a pointer to it,
  // so they are dropped here.
  _onShot.Reset();
  _onEndAir.Reset();
  _onBounce.Reset();
  _onHide.Reset();
  _onSpawn.Reset();
  _onHitWall.Reset();
  _onCorner.Reset();
  _onAfterMove.Reset();
  _onRegain.Reset();
}

Vector2 BubbleTrail::tail() const { return _tail; }

void BubbleTrail::ResetTrail() {
  _hasBend = false;
  Vector2 p = Bubble::instance ? Bubble::instance->position() : Vector2(transform().position());
  _tail = p;
  transform().SetPosition(Vector3(p.x, p.y, 0));
  _targetPosition = Vector3(p.x, p.y, 0);
  _points = {p, p, p};
  Show();
}

void BubbleTrail::Bend() {
  Bubble* b = Bubble::instance;
  if (!b) return;
  _hasBend = true;
  // Starts from the last goal, not the bubble's present position. From (2, 3) with normal (0, 1)
  // and a sink of 0.2, the bend lies at (2, 2.8).
  _bendPosition = Vector2(_targetPosition) - b->attachNormal() * stickToWallness;
}

void BubbleTrail::Follow() {
  Bubble* b = Bubble::instance;
  if (!b || b->isHidden()) return;
  const bool stuck = b->isAttached();
  Vector2 bubble = b->position();
  // A bend takes precedence, so the tail goes round the corner instead of cutting across it.
  Vector2 goal = _hasBend ? _bendPosition : (stuck ? bubble - b->attachNormal() * stickToWallness : bubble);
  _targetPosition = Vector3(goal.x, goal.y, 0);

  // The tail is kept here, not read back from the object: the object hangs under the bubble and
  // would be carried along with it.
  Vector2 at = _tail;
  float distance = (at - goal).magnitude();
  // Measured before the tail moves: this step still heads for the bend, and the next one heads for
  // the bubble.
  if (distance < BEND_DONE) _hasBend = false;
  if (distance > SNAP_DISTANCE || b->isSlippery()) {
    at = goal;
  } else {
    SBlock* block = b->attachedToSBlock();
    bool onPlainWall = stuck && !(block && block->isSticky);
    float k = onPlainWall ? (_hasBend ? bendLerpSpeed : slideLerpSpeed) : lerpSpeed;
    float timeScale = ShotTimeManager::instance ? ShotTimeManager::instance->currentTimeScale : 1.0f;
    // Covers a share of the remaining distance per step: in flight, 2 units behind, that is 0.4 at
    // time scale 1 and 0.1 at 0.25, so slow motion slows the tail too.
    at = Vector2::Lerp(at, goal, k * timeScale);
  }
  _tail = at;
  transform().SetPosition(Vector3(at.x, at.y, 0));

  Vector2 head = stuck ? bubble - b->attachNormal() * frontStickToWallness : bubble;
  _points = {head, _hasBend ? _bendPosition : (bubble + at) * 0.5f, at};
  Show();

  if (childParticleSystem) {
    // Set after the trail has moved, because the drips hang under it and would be carried off the
    // target.
    childParticleSystem->transform().SetPosition(_targetPosition);
    childParticleSystem->rateOverTime = stuck ? DRIP_RATE : 0;
  }
}

void BubbleTrail::LateUpdate() {
  // The tint changes every frame (the slime's swing, the warning colour), the points only per step.
  Color tint = trailMaterial ? trailMaterial->color : Color::white();
  for (engine::LineRenderer* line : {_lineRenderer, trailOutline}) {
    if (!line) continue;
    // Tints the untinted copies; multiplying the line's own colour would compound, a tint of 0.5
    // giving 0.25 by the second frame.
    line->startColor = _startColor * tint;
    line->endColor = _endColor * tint;
  }
  if (childParticleSystem && particleMaterial) childParticleSystem->startColor = _dripColor * particleMaterial->tintColor;
}

void BubbleTrail::Show() {
  for (engine::LineRenderer* line : {_lineRenderer, trailOutline}) {
    if (!line) continue;
    for (int i = 0; i < 3; ++i) line->SetPosition(i, Vector3(_points[i].x, _points[i].y, 0));
  }
}

void BubbleTrail::Blink() {
  _startColor = Color::white();
  // Keeping the end's alpha leaves a transparent tail transparent during the flash. The tweens
  // change just these fields, and LateUpdate carries them to the lines.
  _endColor = Color::white().WithAlpha(_orgEndColor.a);
  engine::Tween::To([this] { return _startColor; }, [this](Color c) { _startColor = c; }, _orgColor, blinkTime)
      .SetTarget(this);
  engine::Tween::To([this] { return _endColor; }, [this](Color c) { _endColor = c; }, _orgEndColor, blinkTime)
      .SetTarget(this);
}
