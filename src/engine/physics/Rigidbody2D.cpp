/*
 * Keeps a body's settings in fields and mirrors them to a Box2D body while one exists. Enabling
 * and disabling hand the component to PhysicsWorld; in between, setters update both the field and
 * the body, while velocity and pose are read back from the body. Without a body, those reads fall
 * back to the stored velocities or the transform. Forces act on the body directly, whereas
 * MovePosition and MoveRotation only record a target for a later step. Angles are converted
 * between degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::kinematicBody: return b2_kinematicBody;
    case RigidbodyType2D::staticBody: return b2_staticBody;
    default: return b2_dynamicBody;
  }
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  // Find is used instead of Get, so that destroying a component can't create a world during
  // teardown.
  if (_body)
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody2D::OnDisable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

// Box2D derives mass from the fixtures' densities; this replaces the total with _mass. The reset
// comes first so that the scaling starts from the current fixtures and not from an earlier
// override. If the fixtures give mass 4 and inertia 2 and _mass is 1, the inertia becomes 0.5.
void Rigidbody2D::ApplyMass() {
  _massDirty = false;
  if (!_body || _type != RigidbodyType2D::dynamicBody) return;
  _body->ResetMassData();
  b2MassData md;
  _body->GetMassData(&md);
  // Keep the shapes' centre and distribution of inertia, scaled to the mass asked for.
  if (md.mass > 0.0f) {
    md.I *= _mass / md.mass;
  } else {
    md.center.SetZero();
    md.I = 0.0f;
  }
  md.mass = _mass;
  _body->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (_type == type) return;
  _type = type;
  if (!_body) return;
  _body->SetType(ToB2(type));
  // SetType makes Box2D recompute the mass from the fixtures, so the requested mass has to be put
  // back.
  ApplyMass();
}

void Rigidbody2D::SetMass(float mass) {
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(mass > 0.0f)) {
    LogError("Rigidbody2D mass must be greater than zero", this);
    return;
  }
  _mass = mass;
  ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale) {
  _gravityScale = scale;
  if (_body) {
    _body->SetGravityScale(scale);
    // Box2D applies no gravity to a sleeping body, so it would ignore the new scale until
    // something else woke it.
    if (_type == RigidbodyType2D::dynamicBody) _body->SetAwake(true);
  }
}

void Rigidbody2D::SetDrag(float drag) {
  _drag = drag;
  if (_body) _body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
  _angularDrag = drag;
  if (_body) _body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  _freezeRotation = freeze;
  if (freeze) _angularVelocity = 0;
  if (!_body) return;
  _body->SetFixedRotation(freeze);
  // Changing the fixed rotation flag also resets Box2D's mass data, which would lose _mass.
  ApplyMass();
}

Vector2 Rigidbody2D::velocity() const {
  if (!_body) return _velocity;
  b2Vec2 v = _body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  _velocity = v;
  if (_body) _body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const { return _body ? _body->GetAngularVelocity() * RAD2DEG : _angularVelocity; }

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  // Box2D's fixed rotation only ignores torques; a frozen body must not turn at all.
  if (_freezeRotation) degreesPerSecond = 0;
  _angularVelocity = degreesPerSecond;
  if (_body) _body->SetAngularVelocity(degreesPerSecond * DEG2RAD);
}

Vector2 Rigidbody2D::position() const {
  if (!_body) return transform().position();
  b2Vec2 p = _body->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::SetPosition(Vector2 p) {
  Transform& t = transform();
  // The transform keeps its own z, since the body knows only x and y.
  t.SetPosition({p.x, p.y, t.position().z});
  if (!_body) return;
  _body->SetTransform({p.x, p.y}, _body->GetAngle());
  if (_type == RigidbodyType2D::dynamicBody) _body->SetAwake(true);
  // A teleport overrides a transform move still waiting to be swept.
  _transformMovePending = false;
  // Read after the transform was written, so the recorded version includes this change and it
  // isn't taken for a move made from outside.
  _syncedVersion = t.version();
}

float Rigidbody2D::rotation() const { return _body ? _body->GetAngle() * RAD2DEG : transform().rotation(); }

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = transform();
  t.SetRotation(degrees);
  if (!_body) return;
  // Box2D sets position and angle together, so the current position is passed back unchanged.
  _body->SetTransform(_body->GetPosition(), degrees * DEG2RAD);
  if (_type == RigidbodyType2D::dynamicBody) _body->SetAwake(true);
  _transformMovePending = false;
  _syncedVersion = t.version();
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  if (!_body) return transform().position();
  b2Vec2 c = _body->GetWorldCenter();
  return {c.x, c.y};
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  // Forces aren't stored: without a dynamic body the call has no effect, even if a body is created
  // later.
  if (!_body || _type != RigidbodyType2D::dynamicBody) return;
  if (mode == ForceMode2D::impulse) _body->ApplyLinearImpulseToCenter({force.x, force.y}, true);
  else _body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
  if (!_body || _type != RigidbodyType2D::dynamicBody) return;
  if (mode == ForceMode2D::impulse) _body->ApplyLinearImpulse({force.x, force.y}, {position.x, position.y}, true);
  else _body->ApplyForce({force.x, force.y}, {position.x, position.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!_body || _type != RigidbodyType2D::dynamicBody) return;
  if (mode == ForceMode2D::impulse) _body->ApplyAngularImpulse(torque, true);
  else _body->ApplyTorque(torque, true);
}

// Position and rotation have separate flags, so both can be requested for the same step. The
// request is recorded even while there is no body.
void Rigidbody2D::MovePosition(Vector2 target) {
  if (_type == RigidbodyType2D::staticBody) return;
  _move.position = true;
  _move.targetPosition = target;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (_type == RigidbodyType2D::staticBody) return;
  _move.rotation = true;
  _move.targetAngle = degrees * DEG2RAD;
}

// False without a body, which makes IsSleeping report true for an inactive object.
bool Rigidbody2D::IsAwake() const { return _body && _body->IsAwake(); }

void Rigidbody2D::WakeUp() {
  if (_body) _body->SetAwake(true);
}

void Rigidbody2D::Sleep() {
  if (_body) _body->SetAwake(false);
}

}  // namespace engine
