#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

enum class RigidbodyType2D { dynamicBody, kinematicBody, staticBody };
enum class ForceMode2D { force, impulse };

// A Box2D body for its object. Colliders on the object and on its children (down to the next
// body) become its fixtures. Values set while the body does not exist (object inactive) are kept
// and applied when it is created. Angles are degrees, angular speeds degrees per second.
// Kinematic and static bodies only meet dynamic ones (Box2D makes no contacts between two
// non-dynamic bodies, triggers included). A body below another moving body is carried by it.
class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  explicit Rigidbody2D(RigidbodyType2D type) : _type(type) {}
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return _type; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return _type == RigidbodyType2D::kinematicBody; }

  float mass() const { return _mass; }
  void SetMass(float mass);
  float gravityScale() const { return _gravityScale; }
  void SetGravityScale(float scale);
  float drag() const { return _drag; }  // linear damping
  void SetDrag(float drag);
  float angularDrag() const { return _angularDrag; }
  void SetAngularDrag(float drag);
  bool freezeRotation() const { return _freezeRotation; }
  void SetFreezeRotation(bool freeze);

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // The body's pose; setting it teleports the body and moves the object's transform with it.
  Vector2 position() const;
  void SetPosition(Vector2 p);
  float rotation() const;
  void SetRotation(float degrees);
  Vector2 worldCenterOfMass() const;

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::force);
  void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::force);

  // Moves the body to exactly this pose during the next physics step, sweeping through the world so
  // that contacts on the way are reported. Dynamic bodies get a velocity for that one step (gravity
  // and drag off), then their own velocity back. The last call before a step wins. Static bodies
  // ignore it.
  void MovePosition(Vector2 target);
  void MoveRotation(float degrees);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  // The Box2D body while the component is live, else null.
  b2Body* body() const { return _body; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void ApplyMass();

  b2Body* _body = nullptr;
  RigidbodyType2D _type = RigidbodyType2D::dynamicBody;
  float _mass = 1;
  float _gravityScale = 1;
  float _drag = 0;
  float _angularDrag = 0.05f;
  bool _freezeRotation = false;
  Vector2 _velocity;        // kept while there is no body
  float _angularVelocity = 0;

  // Sync bookkeeping, owned by PhysicsWorld.
  size_t _index = 0;
  unsigned long long _syncedVersion = 0;
  Vector2 _velocityBeforeStep;
  std::uint64_t _writtenStep = 0;
  bool _massDirty = false;
  struct Move {
    bool position = false, rotation = false;
    Vector2 targetPosition;
    float targetAngle = 0;  // radians
  } _move;
  // A transform move of a kinematic body that the next step turns into a swept move.
  bool _transformMovePending = false;
  Vector2 _transformMoveFrom;
  float _transformMoveFromAngle = 0;
  // Values parked while a move runs.
  bool _moveRunning = false;
  Vector2 _savedVelocity;
  float _savedAngularVelocity = 0, _savedGravityScale = 0, _savedDamping = 0, _savedAngularDamping = 0;
};

}  // namespace engine
