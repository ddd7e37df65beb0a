// The bubble. Sections, in the order the file reads:
//   Creation        Awake, attach normal, placing, juice effects
//   Physics step    MoveStep: water, wall slide and floor run, each its own step function
//   Frames          Update and LateUpdate (a rider put back on its attach point, position history)
//   Contacts        collisions and triggers, attaching to walls, jumps, water entry and exit
//   Life cycle      hiding, spawning, resets, death and win sequences

#include "bubble/Bubble.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bubble/AnimateBubble.h"
#include "bubble/Bouncy.h"
#include "bubble/BubbleHooks.h"
#include "bubble/RegisterTrajectory.h"
#include "bubble/ShotManager.h"
#include "bubble/StickySpecial.h"
#include "bubble/SuperBounce.h"
#include "bubble/Trajectory.h"
#include "bubble/Water.h"
#include "effects/BubbleParticles.h"
#include "effects/BubbleSmokeParticles.h"
#include "effects/ParticleManager.h"
#include "effects/WaterSplashParticles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/LevelSection.h"
#include "level/Prefab.h"
#include "level/SBlock.h"
#include "level/SimplePool.h"
#include "platform/Audio.h"
#include "platform/HapticsManager.h"

namespace {
// Posted every step the bubble moves: made once, not per call.
const std::string RTPC_SLIDE_VELOCITY = "rtpc_slide_velocity";
const std::string RTPC_BUB_VELOCITY = "rtpc_bub_velocity";
}  // namespace

using engine::Collider2D;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

float SignOf(float v) { return v >= 0 ? 1.0f : -1.0f; }

std::string Format(Vector2 v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
  return buffer;
}

void Haptic(MyHapticTypes type) {
  if (HapticsManager::instance) HapticsManager::instance->Haptic(type);
}

void ResetJumps() {
  if (ShotManager::instance) ShotManager::instance->ResetJumps();
}

// The block behaviour of a collider's object, or of its parent.
SBlock* BlockOf(const GameObject& object) {
  if (SBlock* b = object.GetComponent<SBlock>()) return b;
  if (Transform* p = object.transform().parent()) return p->gameObject().GetComponent<SBlock>();
  return nullptr;
}

// Tags of the object that owns the collider's body (the collider's own object without one).
const std::string& BodyTag(const Collider2D& col) {
  if (engine::Rigidbody2D* body = col.attachedRigidbody()) return body->gameObject().tag();
  return col.gameObject().tag();
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Rotation (degrees) that turns an emitter's or effect's up axis along dir.
float UpAngle(Vector2 dir) { return Transform::AngleOfUp(dir); }

}  // namespace

BubbleAxis BubbleAxis::Round(Vector2 v) {
  if (std::fabs(v.x) > std::fabs(v.y)) return {v.x >= 0 ? 1 : -1, 0};
  return {0, v.y >= 0 ? 1 : -1};
}

// ---------------------------------------------------------------------------------------------
// Creation

void Bubble::Awake() {
  instance = this;
  _animateBubble = GetComponent<AnimateBubble>();
  _rb = GetComponent<engine::Rigidbody2D>();
  _collider = GetComponent<engine::CircleCollider2D>();
  if (_collider) _actualRadius = _collider->radius() * transform().lossyScale().x;
  _currentGravityScale = gravityScale;
  HideAway();
}

void Bubble::OnDestroy() {
  if (instance == this) instance = nullptr;
}

Vector2 Bubble::position() const { return transform().position(); }

Water* Bubble::isInWater() const { return _isInWater.Get(); }

bool Bubble::isShown() const { return !_isHidden && (!_animateBubble || _animateBubble->isVisible()); }

Transform* Bubble::attachedToTransform() const {
  GameObject* g = _attachedTo.Get();
  return g ? &g->transform() : nullptr;
}

void Bubble::SetAttachNormal(Vector2 normal) {
  _attachNormal = normal;
  _roundedAttachNormal = BubbleAxis::Round(normal);
}

void Bubble::PlaceAt(Vector2 p) {
  // The transform leads; the physics step carries the body there.
  transform().SetPosition(Vector3(p.x, p.y, 0));
}

void Bubble::RememberBlockPose(const Transform& block) {
  _blockPositionAtMove = block.position();
  _blockRotationAtMove = block.rotation();
}

void Bubble::SpawnJuice(const Prefab* juice, Vector2 at, Vector2 up) {
  if (!juice) return;
  SimplePool::Spawn(*juice, Vector3(at.x, at.y, 0), UpAngle(up));
}

// ---------------------------------------------------------------------------------------------
// Physics step

void Bubble::FixedUpdate() {
  ++_stepsThisFrame;
  MoveStep();
  OnAfterMove.Raise();
}

void Bubble::MoveStep() {
  // 1
  if (_isDead || _isWinning || _isHidden || !_rb) return;
  const float dt = engine::Time::deltaTime;  // the step's game-time length
  Transform* attached = attachedToTransform();

  // 2: what the contacts of this step will see as the velocity before them.
  if (attached)
    _velocityBeforeCollision = Vector2::Lerp(_velocityBeforeCollision,
                                             Vector2(_runSpeed * static_cast<float>(_runDirection), _slideSpeed),
                                             STUCK_VELOCITY_LERP);
  else
    _velocityBeforeCollision = _rb->velocity();

  // A fresh spawn waits for its first shot: no wall grab, no slide, no drift in a current, whatever
  // the last life left in the run direction. It still knows when it is in water.
  if (_isWaitingForShot) {
    _rb->SetVelocity(Vector2(0, 0));
    _rb->SetAngularVelocity(0);
    WaterStep(false);
    return;
  }

  // 3
  if (_isJumping) _runDirection = static_cast<int>(SignOf(_velocityBeforeCollision.x));

  // 4: hold the flight on the parabola the preview showed.
  if (doCourseCorrection && !attached && !_isOffCourse) {
    Vector2 p = position();
    float expectedY = Trajectory::instance ? Trajectory::instance->GetExpectedYPosition(p.x) : NAN;
    if (!std::isfinite(expectedY) || std::fabs(expectedY - p.y) >= COURSE_TOLERANCE)
      _isOffCourse = true;
    else
      PlaceAt({p.x, expectedY});
  }

  // 5: after leaving an edge, grab the side face behind.
  if (!attached && _isOffCourse && !_isJumping) {
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(
        position(), Vector2(-static_cast<float>(_runDirection), 0), PROBE_LENGTH, groundLayer);
    if (hit && !hit.collider->GetComponent<SuperBounce>()) {
      HitWall(hit.collider, hit.point, hit.normal);
      attached = attachedToTransform();
    }
  }

  // 6
  SBlock* block = _attachedToSBlock.Get();
  _isSticky = block && block->isSticky;
  _isSlippery = block && block->isSlippery;

  // 7
  if (WaterStep(true)) return;

  // 8
  attached = attachedToTransform();
  if (!attached) return;
  if (_isSticky) {
    Audio::Rtpc(RTPC_SLIDE_VELOCITY, 0);
  } else {
    if (_isSlippery) {
      _slideSpeed += _currentGravityScale * engine::Physics2D::gravity().y * dt;
    } else {
      float k = slideSpeed - _slideSpeed > 0 ? slideLerpDown : slideLerpUp;
      _slideSpeed = engine::Mathf::Lerp(_slideSpeed, slideSpeed, k * dt);
      _runSpeed = engine::Mathf::Lerp(_runSpeed, runSpeed, runLerp * dt);
    }
    bool wall = std::fabs(Vector2::Dot(_attachNormal, Vector2(0, 1))) < 0.5f;
    if (!(wall ? WallStep(dt) : FloorStep(dt))) return;
  }

  // 11: a kinematic move that still reports contacts.
  if (Transform* t = attachedToTransform()) {
    Vector3 world = t->TransformPoint(Vector3(_localPositionOnAttach.x, _localPositionOnAttach.y, 0));
    _rb->MovePosition(Vector2(world.x, world.y));
    RememberBlockPose(*t);
  }
}

bool Bubble::WaterStep(bool applyCurrent) {
  Vector2 centre = position();
  Collider2D* water = waterLayer ? engine::Physics2D::OverlapPoint(centre, waterLayer) : nullptr;
  if (water) {
    if (!_isInWater) EnterWater();
    _isInWater = water->gameObject().GetComponentInParent<Water>();
    _isOffCourse = true;
    if (_airTime > swimCooldown) ResetJumps();
    if (attachedToTransform() || !applyCurrent) return true;
    // The current is a force over the whole step; the physics integrates it over the step's length,
    // so it must not be scaled by that length again (slow motion shrinks the step).
    if (Water* w = _isInWater.Get()) _rb->AddForce(w->GetCurrent(), engine::ForceMode2D::force);
    return true;
  }
  if (_isInWater) {
    ExitWater();
    return false;
  }
  if (waterLayer && engine::Physics2D::OverlapCircle(centre, _actualRadius, waterLayer)) ResetJumps();
  return false;
}

bool Bubble::WallStep(float dt) {
  // 9.1
  _runSpeed = 0;
  Transform* block = attachedToTransform();
  Vector2 up = block->InverseTransformDirection(Vector2(0, 1));
  Vector2 centre = position();

  // 9.2: still a wall behind us?
  engine::RaycastHit2D hold = engine::Physics2D::Raycast(centre, -_attachNormal, PROBE_LENGTH, groundLayer);
  if (!hold) {
    Fall();
    return false;
  }
  if (&hold.collider->gameObject() != &block->gameObject()) AttachSilent(hold.collider, hold.point, hold.normal);

  // 9.3: a later run leads away from the wall.
  _runDirection = static_cast<int>(SignOf(_attachNormal.x));

  // 9.4: inside corner ahead? The probe looks as far ahead as this step's move goes, which on an
  // unscaled clock in slow motion is further than the step's game time would say.
  const float travelTime = ShotTimeManager::DeltaTime(timeScaleResponse);
  Vector2 ahead = _slideSpeed < 0 ? Vector2(0, -1) : Vector2(0, 1);
  float reach = _actualRadius + std::fabs(_slideSpeed) * std::max(dt, travelTime) * 1.5f;
  engine::RaycastHit2D corner = engine::Physics2D::Raycast(position(), ahead, reach, groundLayer);
  if (corner) {
    AttachSilent(corner.collider, corner.point, corner.normal);
    OnCorner.Raise();
    if (_isSlippery) _runSpeed = std::fabs(_slideSpeed);
  }

  // 9.5: travel in the chosen time base, with the direction taken before any transfer. Not in the
  // step that turned a corner: the transfer already put the bubble at its distance from the new
  // surface, and this step's slide would push it into that surface (a fast ice slide by more than
  // the gap), which then reports as a wall hit.
  if (!corner) _localPositionOnAttach += up * (travelTime * _slideSpeed);

  // 9.6
  Audio::Rtpc(RTPC_SLIDE_VELOCITY, std::fabs(_slideSpeed * audioSlideSpeedFactor));
  return true;
}

bool Bubble::FloorStep(float dt) {
  // 10.1
  _slideSpeed = 0;
  Transform* block = attachedToTransform();
  Vector2 centre = position();

  // 10.2: still ground under us?
  engine::RaycastHit2D ground =
      engine::Physics2D::CircleCast(centre, _actualRadius, -_attachNormal, PROBE_LENGTH, groundLayer);
  if (!ground) {
    if (std::fabs(_runSpeed - runSpeed) > overEdgeThreshold) {
      // Too fast (or slow) to drop: fly off the edge at running speed.
      JumpSilent(Vector2(_runSpeed * static_cast<float>(_runDirection), 0) * _rb->mass());
      _isOffCourse = true;
      return false;
    }
    if (_isSlippery) _slideSpeed = -std::fabs(runSpeed);
    Fall();
    return false;
  }
  if (&ground.collider->gameObject() != &block->gameObject()) {
    AttachSilent(ground.collider, ground.point, ground.normal);
    block = attachedToTransform();
  }

  // 10.3: a wall ahead? (As far as this step's move goes, as on walls.)
  const float travelTime = ShotTimeManager::DeltaTime(timeScaleResponse);
  Vector2 ahead(static_cast<float>(_runDirection), 0);
  float reach = _actualRadius + _runSpeed * std::max(dt, travelTime) * 1.5f;
  engine::RaycastHit2D wall = engine::Physics2D::Raycast(position(), ahead, reach, groundLayer);
  if (wall) {
    if (_attachNormal.y < 0) {
      // A ceiling runs into a wall: go down it.
      if (_isSlippery) _slideSpeed = -std::fabs(_runSpeed);
      AttachSilent(wall.collider, wall.point, wall.normal);
      OnCorner.Raise();
    } else if (_isSlippery) {
      // Ice keeps its speed and runs up the wall.
      AttachSilent(wall.collider, wall.point, wall.normal);
      _slideSpeed = _runSpeed;
    } else {
      Audio::Switch("switch_surface", "wall");
      Audio::Event("bub_hit_object");
      if (SBlock* kissed = BlockOf(wall.collider->gameObject())) kissed->MarkBubbleKiss();
      _runDirection = -_runDirection;
    }
    return false;
  }

  // 10.4
  Vector2 right = block->InverseTransformDirection(Vector2(1, 0));
  _localPositionOnAttach +=
      right * (static_cast<float>(_runDirection) * travelTime * _runSpeed);

  // 10.5
  Audio::Rtpc(RTPC_SLIDE_VELOCITY, std::fabs(_runSpeed * audioSlideSpeedFactor));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Frames

void Bubble::Update() {
  if (_isDead || _isWinning || _isHidden) return;
  if (_isJumping) _airTime += ShotTimeManager::DeltaTime(timeScaleResponse);
  if (!attachedToTransform() && _rb) Audio::Rtpc(RTPC_BUB_VELOCITY, _rb->velocity().magnitude() * audioJumpSpeedFactor);
}

void Bubble::LateUpdate() {
  _didAttachOrBounceThisFrame = false;
  // A block moves after the step that moved its rider (its slide runs after the physics step, a
  // turn in the frame's tweens): put the rider on its attach point as the block stands now, or it
  // is drawn sunk into a rising or turning block. The next step carries the body there.
  if (Transform* t = attachedToTransform(); t && !_isDead && !_isWinning && !_isHidden) {
    if (t->position() != _blockPositionAtMove || t->rotation() != _blockRotationAtMove) {
      Vector3 world = t->TransformPoint(Vector3(_localPositionOnAttach.x, _localPositionOnAttach.y, 0));
      PlaceAt({world.x, world.y});
    }
  }
  // A frame without a physics step did not move the bubble; its copy of the last position would
  // hide the top of an arc between two equal heights.
  const bool stepped = _stepsThisFrame > 0;
  _stepsThisFrame = 0;
  if (!stepped) return;
  if (static_cast<int>(_positionHistory.size()) > positionHistoryCount) _positionHistory.erase(_positionHistory.begin());
  _positionHistory.push_back(position());
  size_t n = _positionHistory.size();
  if (!_isWinning && n >= 3) {
    float newest = _positionHistory[n - 1].y, previous = _positionHistory[n - 2].y, before = _positionHistory[n - 3].y;
    if (newest < previous && previous > before) Audio::Event("bub_max_height");
  }
}

// ---------------------------------------------------------------------------------------------
// Contacts

void Bubble::OnCollisionEnter2D(const engine::Collision2D& collision) {
  Collider2D* other = collision.collider;
  if (!other) return;
  if (DEBUG) engine::Log("Mulloop hit something: " + other->gameObject().name(), &other->gameObject());
  // 1
  if (_isDead || _isWinning) return;

  // 2
  if (StartsWith(other->tag(), "Deadly")) {
    _isOffCourse = true;
    Audio::Event(other->tag() == "Deadly/Ghost" ? "e_ghost_despawn" : "bub_burst");
    Haptic(MyHapticTypes::MediumImpact);
    StartSequence(DeathCr());
    return;
  }

  // Before the first shot only hazards count: a spawn beside a wall or on a floor stays put.
  if (_isWaitingForShot) return;

  // 3: a bouncy face rebounds by its own material.
  if (Bouncy* bouncy = other->gameObject().GetComponent<Bouncy>(); bouncy && collision.contactCount > 0) {
    if (Vector2::Angle(collision.GetContact(0).normal, bouncy->direction) < bouncy->inAngleFromDirection) {
      _isOffCourse = true;
      bouncy->OnBouncy.Raise();
      return;
    }
  }

  // 4: the surface just left must not catch us again at once.
  if (!RegisterTrajectory::IsRejumpable(other) && engine::Time::time - _timeOfUnattach < RECONTACT_TIME) return;

  // 5
  if (collision.contactCount <= 0) return;

  // 6
  const std::string& tag = BodyTag(*other);
  bool accept = tag == "Ground" || StartsWith(tag, "Deadly");
  if (!accept && tag == "One-way Ground") {
    const GameObject& owner = other->attachedRigidbody() ? other->attachedRigidbody()->gameObject() : other->gameObject();
    // The physics holds whatever meets a plank from above not rising faster than this; the bubble
    // must take hold of it then too, or it would lie on the plank unattached.
    accept = Vector2::Dot(_velocityBeforeCollision, owner.transform().up()) <= Collider2D::ONE_WAY_MAX_RISE_SPEED;
  }
  if (!accept) return;

  // 7
  const engine::ContactPoint2D& contact = collision.GetContact(0);
  HitWall(other, contact.point, contact.normal);
}

void Bubble::OnTriggerEnter2D(Collider2D& other) {
  if (other.tag() != "StickySpecial" || _isWaitingForShot) return;
  SoftReset();
  // The catch ends the flight's course, or the next step would snap the bubble back onto the arc
  // (up to a pad's radius off its centre).
  _isOffCourse = true;
  PlaceAt(other.transform().position());
  if (StickySpecial* pad = other.gameObject().GetComponent<StickySpecial>()) _currentGravityScale = pad->gravity;
  OnStickSpecial.Raise();
}

void Bubble::HitWall(Collider2D* col, Vector2 point, Vector2 normal) {
  if (!col) return;
  // 1: one stick or bounce per rendered frame.
  if (_didAttachOrBounceThisFrame) return;
  _didAttachOrBounceThisFrame = true;
  bool wasStuck = attachedToTransform() != nullptr;

  SuperBounce* bounce = col->gameObject().GetComponent<SuperBounce>();
  if (!bounce) {
    AttachSilent(col, point, normal);
    SpawnJuice(landJuice, point, normal);
    SoftReset();
    Audio::Switch("switch_surface", "wall");
    Audio::Event("bub_hit_object");
    Audio::Event("bub_slide_start");
    Audio::Event("bub_fly_loop_stop");
    Haptic(MyHapticTypes::LightImpact);
    OnHitWall.Raise();
    if (!wasStuck) EndAir();
    return;
  }

  if (DEBUG) engine::Log("contact: " + Format(point) + " normal: " + Format(normal));
  _roundedBounceNormal = BubbleAxis::Round(normal);
  Vector2 n = _roundedBounceNormal.ToVector();
  bounce->Trigger();
  if (ParticleManager::instance) ParticleManager::instance->Emit(1, point);
  SpawnJuice(bounceJuice, point, normal);
  if (_rb) _rb->SetVelocity(Vector2::Reflect(_velocityBeforeCollision, n));
  PlaceAt(point + n * _actualRadius);
  _isOffCourse = true;
  Audio::Switch("switch_surface", "bounce");
  Audio::Event("bub_hit_object");
  Haptic(MyHapticTypes::LightImpact);
  OnBounce.Raise(_roundedBounceNormal);
}

void Bubble::AttachSilent(Collider2D* col, Vector2 point, Vector2 normal) {
  if (!col) return;
  GameObject& object = col->gameObject();
  if (DEBUG) {
    char line[256];
    std::snprintf(line, sizeof line, "Mulloop attached to something: %s at point %s and normal %s",
                  object.name().c_str(), Format(point).c_str(), Format(normal).c_str());
    engine::Log(line, &object);
  }
  // 2: entry speeds come from the flight; an already stuck bubble keeps its own.
  if (!attachedToTransform()) {
    _slideSpeed = Vector2::Dot(_velocityBeforeCollision, Vector2(0, 1));
    _runSpeed = std::fabs(Vector2::Dot(_velocityBeforeCollision, Vector2(1, 0)));
  }
  // 3, 4
  _attachedTo = &object;
  SetAttachNormal(normal);
  _roundedAttachNormal = BubbleAxis::Round(position() - point);
  // 5, 6
  Vector2 placed = point + _roundedAttachNormal.ToVector() * (_actualRadius + ATTACH_GAP);
  PlaceAt(placed);
  Vector3 local = object.transform().InverseTransformPoint(Vector3(placed.x, placed.y, 0));
  _localPositionOnAttach = Vector2(local.x, local.y);
  RememberBlockPose(object.transform());
  // 7
  _attachedToSBlock = BlockOf(object);
  if (SBlock* b = _attachedToSBlock.Get()) b->MarkBubbleAttach(true);
  // 8
  OnAttach.Raise();
}

void Bubble::UnAttach(Vector2 hitAttachBlock) {
  GameObject* object = _attachedTo.Get();
  if (!object) return;
  if (SBlock* b = _attachedToSBlock.Get()) b->MarkBubbleAttach(false);
  // The block's own body feels the recoil.
  if (engine::Rigidbody2D* body = object->GetComponent<engine::Rigidbody2D>())
    body->AddForce(hitAttachBlock, engine::ForceMode2D::impulse);
  _attachedTo.Reset();
  _attachedToSBlock.Reset();
  _timeOfUnattach = engine::Time::time;
  OnUnattach.Raise();
  Audio::Event("bub_slide_stop");
}

void Bubble::Fall() {
  UnAttach(Vector2(0, 0));
  _isOffCourse = true;
  if (_rb) {
    _rb->SetVelocity(Vector2(0, _slideSpeed));
    _rb->SetGravityScale(_currentGravityScale);
  }
  Audio::Event("bub_slide_fall_off");
  OnFall.Raise();
}

void Bubble::JumpSilent(Vector2 impulse) {
  UnAttach(-impulse);
  if (!_rb) return;
  _rb->SetGravityScale(_currentGravityScale);
  _rb->SetVelocity(Vector2(0, 0));
  _rb->AddForce(impulse, engine::ForceMode2D::impulse);
}

bool Bubble::Jump(Vector2 impulse) {
  if (_isDead) return false;
  _airTime = 0;
  _isJumping = true;
  _isWaitingForShot = false;
  _totalShots += 1;
  JumpSilent(impulse);
  _isOffCourse = false;
  if (BubbleParticles::instance)
    BubbleParticles::instance->Emit(5, position(), BubbleParticles::FanRotation(-impulse), -1.0f, 0.0f);
  SpawnJuice(jumpJuice, position(), impulse);
  OnStartShot.Raise(impulse);
  Audio::Event("i_drag_launch");
  Audio::Event("bub_fly_loop_start");
  Haptic(MyHapticTypes::LightImpact);
  return true;
}

bool Bubble::SetInAirVelocityY(float yVel) {
  if (_isDead) return false;
  _isWaitingForShot = false;
  if (_rb) _rb->SetVelocity(Vector2(_rb->velocity().x, yVel));
  if (BubbleParticles::instance) BubbleParticles::instance->Emit(10, position());
  _isOffCourse = true;
  return true;
}

void Bubble::EndAir() {
  if (DEBUG) engine::Log("EndAir");
  _isOffCourse = true;
  _isJumping = false;
  OnEndAir.Raise();
}

void Bubble::EnterWater() {
  Audio::Event("bub_water_in");
  Audio::State("state_inwater", "true");
  Audio::Rtpc(RTPC_SLIDE_VELOCITY, 0);
  Audio::Rtpc(RTPC_BUB_VELOCITY, 0);
  if (WaterSplashParticles::instance)
    WaterSplashParticles::instance->Emit(4, position(), transform().rotation(), waterSplashParticleColor);
  _currentGravityScale = 0;
  if (_rb) {
    _rb->SetVelocity(_rb->velocity() * enterWaterDrag);
    _rb->SetGravityScale(0);
    _rb->SetDrag(WATER_DRAG);
  }
  ResetJumps();
}

void Bubble::ExitWater() {
  Audio::Event("bub_water_out");
  Audio::State("state_inwater", "false");
  if (WaterSplashParticles::instance)
    WaterSplashParticles::instance->Emit(4, position(), transform().rotation(), waterSplashParticleColor);
  ResetJumps();
  _isInWater.Reset();
  _isOffCourse = true;
  // Leaving water always brings back the normal gravity, whatever a pickup had set.
  _currentGravityScale = gravityScale;
  if (_rb) {
    _rb->SetGravityScale(gravityScale);
    _rb->SetDrag(0);
  }
}

void Bubble::SoftReset() {
  Audio::Rtpc(RTPC_BUB_VELOCITY, 0);
  if (_rb) {
    _rb->SetAngularVelocity(0);
    _rb->SetVelocity(Vector2(0, 0));
    _rb->SetGravityScale(0);
  }
  if (!_isInWater) _currentGravityScale = gravityScale;
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void Bubble::HideAway() {
  UnAttach(Vector2(0, 0));
  SoftReset();
  Vector2 p = position();
  PlaceAt({p.x + HIDE_OFFSET, p.y});
  ExitWater();
  // Leaving water gave the body its gravity back; out of play it must hang still, or it would fall
  // through whatever lies below its hiding place and could even stick to it.
  if (_rb) _rb->SetGravityScale(0);
  _isHidden = true;
  OnHideAway.Raise();
}

void Bubble::Spawn(Vector2 spawnPosition) {
  // The bubble was hidden, so nothing is held that needs letting go.
  _attachedTo.Reset();
  _attachedToSBlock.Reset();
  _totalShots = 0;
  _isDead = false;
  _isWinning = false;
  _isOffCourse = true;
  _isWaitingForShot = true;
  // The last life's arc must not make this one's first frames look like the top of an arc.
  _positionHistory.clear();
  SoftReset();
  if (_animateBubble) _animateBubble->Fade(true);
  PlaceAt(spawnPosition);
  _isHidden = false;
  if (ParticleManager::instance) ParticleManager::instance->Emit(5, position());
  Audio::Event("bub_spawn");
  Haptic(MyHapticTypes::LightImpact);
  if (BubbleHooks::currentSection)
    if (LevelSection* section = BubbleHooks::currentSection()) section->ResetSection();
  OnSpawn.Raise();
}

void Bubble::HardReset() {
  _attachedTo.Reset();
  _attachedToSBlock.Reset();
  _totalShots = 0;
  _isDead = false;
  _isWinning = false;
  _isOffCourse = true;
  _isWaitingForShot = true;
  SoftReset();
}

void Bubble::Kill() { StartSequence(DeathCr()); }

void Bubble::Pickup(float powerItemGravityScale) { _currentGravityScale = powerItemGravityScale; }

engine::Sequence Bubble::DeathCr() {
  // 1
  if (_isDead) co_return;
  _isDead = true;
  SoftReset();
  OnPreDie.Raise();
  co_await engine::NextFrame{};

  // 2
  Vector2 v = _velocityBeforeCollision;
  float s = v.magnitude();
  if (BubbleSmokeParticles::instance) BubbleSmokeParticles::instance->Emit(5, position(), engine::Color::white());
  if (BubbleParticles::instance) BubbleParticles::instance->Emit(20, position(), BubbleParticles::FanRotation(v), s, 0.5f);
  HideAway();
  OnDie.Raise();
  if (BubbleHooks::remindersApply && BubbleHooks::remindersApply() && ShotManager::instance) {
    if (ShotManager::instance->topSwipeCount > 2) {
      if (BubbleHooks::activateTopReminder) BubbleHooks::activateTopReminder();
    } else if (ShotManager::instance->speedSwipeCount > 2) {
      if (BubbleHooks::activateSpeedReminder) BubbleHooks::activateSpeedReminder();
    }
  }
  co_await engine::WaitUnscaledSeconds{1};

  // 3
  OnPostDie.Raise();
  co_await engine::NextFrame{};
}

void Bubble::Win(Vector2) {
  Audio::Event("bub_suck_begin");
  if (attachedToTransform()) UnAttach(Vector2(0, 0));
  if (_animateBubble) _animateBubble->Fade(false);
  StartSequence(WinCr());
}

engine::Sequence Bubble::WinCr() {
  _isWinning = true;
  _isOffCourse = true;
  co_await engine::NextFrame{};
  SoftReset();
  co_await engine::WaitSeconds{0.1f};
  Haptic(MyHapticTypes::LightImpact);
  if (BubbleParticles::instance) BubbleParticles::instance->Emit(10, position());
  HideAway();
}
