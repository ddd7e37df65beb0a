#pragma once
#include <vector>

#include "bubble/ShotTimeManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class CircleCollider2D;
class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine
class AnimateBubble;
class Prefab;
class SBlock;
class Water;

// A 2D vector with integer components: the axis-aligned sides of blocks.
struct BubbleAxis {
  int x = 0, y = 1;
  constexpr bool operator==(const BubbleAxis&) const = default;
  constexpr engine::Vector2 ToVector() const { return {static_cast<float>(x), static_cast<float>(y)}; }
  // (sign x, 0) when |x| > |y|, else (0, sign y); the sign of 0 is +1.
  static BubbleAxis Round(engine::Vector2 v);
};

// The one spit bubble. Between shots it flies under Box2D (snapped onto the previewed parabola
// while on course), or sticks to a block and is moved along its surface by this code in the
// block's local frame (so it follows moving and turning blocks), or floats in water. It is never
// destroyed: spawned, killed, swallowed by the goal and hidden again, over and over.
class Bubble : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  static inline Bubble* instance = nullptr;

  // Motion events.
  static inline engine::Event<> OnAttach;     // every hold of a surface, corner transfers included
  static inline engine::Event<> OnHitWall;    // stuck after a contact (not a super-bounce)
  static inline engine::Event<> OnEndAir;     // a flight ended by sticking
  static inline engine::Event<> OnCorner;     // moved over onto the adjoining surface of an inside corner
  static inline engine::Event<> OnUnattach;
  static inline engine::Event<> OnFall;
  static inline engine::Event<engine::Vector2> OnStartShot;  // the launch impulse
  static inline engine::Event<BubbleAxis> OnBounce;          // roundedBounceNormal
  static inline engine::Event<> OnStickSpecial;
  static inline engine::Event<> OnAfterMove;  // after the movement routine of every physics step
  // Life-cycle events.
  static inline engine::Event<> OnSpawn;
  static inline engine::Event<> OnHideAway;
  static inline engine::Event<> OnPreDie;
  static inline engine::Event<> OnDie;
  static inline engine::Event<> OnPostDie;

  // Construction defaults of the tuning fields.
  static constexpr float GRAVITY_SCALE = 1;
  static constexpr float SLIDE_SPEED = 2;
  static constexpr float SLIDE_LERP_UP = 5;
  static constexpr float SLIDE_LERP_DOWN = 10;
  static constexpr float RUN_SPEED = 2;
  static constexpr float RUN_LERP = 10;
  static constexpr float OVER_EDGE_THRESHOLD = 1;
  static constexpr float SWIM_COOLDOWN = 0.5f;
  static constexpr float ENTER_WATER_DRAG = 0.5f;
  // Fixed rules of the motion.
  static constexpr float RECONTACT_TIME = 0.05f;       // game seconds the surface just left cannot catch
  static constexpr float ATTACH_GAP = 0.05f;           // distance kept from a surface stuck to
  static constexpr float PROBE_LENGTH = 1;             // hold, ground and edge-grab probes
  static constexpr float COURSE_TOLERANCE = 1;         // off course beyond this distance from the parabola
  static constexpr float STUCK_VELOCITY_LERP = 0.1f;   // smoothing of the sampled velocity while stuck
  static constexpr float WATER_DRAG = 5;
  static constexpr float HIDE_OFFSET = 100;            // how far HideAway moves the bubble to the right

  // Tuning fields (the bubble template sets the game's values).
  int groundLayer = 0;
  int waterLayer = 0;
  float gravityScale = GRAVITY_SCALE;
  float audioJumpSpeedFactor = 0;
  float audioSlideSpeedFactor = 0;
  float slideSpeed = SLIDE_SPEED;  // along the block's up: positive creeps up, negative slides down
  float slideLerpUp = SLIDE_LERP_UP;
  float slideLerpDown = SLIDE_LERP_DOWN;
  float runSpeed = RUN_SPEED;
  float runLerp = RUN_LERP;
  float overEdgeThreshold = OVER_EDGE_THRESHOLD;
  TimeScaleResponse timeScaleResponse = TimeScaleResponse::regular;
  int positionHistoryCount = 0;
  bool doCourseCorrection = true;
  float swimCooldown = SWIM_COOLDOWN;
  float enterWaterDrag = ENTER_WATER_DRAG;
  engine::Color waterSplashParticleColor = engine::Color::clear();
  const Prefab* jumpJuice = nullptr;
  const Prefab* landJuice = nullptr;
  const Prefab* bounceJuice = nullptr;

  // --- Motion ---
  // Launch by a shot; false when dead.
  bool Jump(engine::Vector2 impulse);
  // The physical part of a launch; also flying off an edge.
  void JumpSilent(engine::Vector2 impulse);
  bool SetInAirVelocityY(float yVel);
  void HitWall(engine::Collider2D* col, engine::Vector2 contactPoint, engine::Vector2 contactNormal);
  void AttachSilent(engine::Collider2D* col, engine::Vector2 contactPoint, engine::Vector2 contactNormal);
  // hitAttachBlock is the impulse the block's own body (if any) receives.
  void UnAttach(engine::Vector2 hitAttachBlock);
  void Fall();
  void EndAir();
  void EnterWater();
  void ExitWater();
  void SoftReset();

  // --- Life cycle ---
  void Spawn(engine::Vector2 position);
  void HardReset();
  void Kill();
  void Win(engine::Vector2 position);
  void HideAway();
  // A power item's gravity scale for the next flights.
  void Pickup(float powerItemGravityScale);

  // --- Read-only state ---
  engine::Rigidbody2D* rb() const { return _rb; }
  engine::Vector2 position() const;
  float actualRadius() const { return _actualRadius; }
  bool isDead() const { return _isDead; }
  bool isWinning() const { return _isWinning; }
  bool isHidden() const { return _isHidden; }
  // In play and grown big enough to be seen (a spawn fades the bubble in).
  bool isShown() const;
  Water* isInWater() const;
  int totalShots() const { return _totalShots; }
  engine::Vector2 velocityBeforeCollision() const { return _velocityBeforeCollision; }
  engine::Transform* attachedToTransform() const;
  SBlock* attachedToSBlock() const { return _attachedToSBlock.Get(); }
  bool isAttached() const { return attachedToTransform() != nullptr; }
  engine::Vector2 attachNormal() const { return _attachNormal; }
  BubbleAxis roundedAttachNormal() const { return _roundedAttachNormal; }
  BubbleAxis roundedBounceNormal() const { return _roundedBounceNormal; }
  bool isSticky() const { return _isSticky; }
  bool isSlippery() const { return _isSlippery; }
  float currentGravityScale() const { return _currentGravityScale; }
  // Diagnostics and tests read these; the game's other parts need not.
  int runDirection() const { return _runDirection; }
  float currentSlideSpeed() const { return _slideSpeed; }
  float currentRunSpeed() const { return _runSpeed; }
  float timeOfUnattach() const { return _timeOfUnattach; }
  bool isOffCourse() const { return _isOffCourse; }
  bool isJumping() const { return _isJumping; }
  // Spawned and not shot yet: the bubble hangs still, whatever is beside it.
  bool isWaitingForShot() const { return _isWaitingForShot; }
  float airTime() const { return _airTime; }
  engine::Vector2 localPositionOnAttach() const { return _localPositionOnAttach; }
  const std::vector<engine::Vector2>& positionHistory() const { return _positionHistory; }

  void Awake() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Update() override;
  void LateUpdate() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void MoveStep();
  // The water part of the step; true when the step ends there.
  bool WaterStep(bool applyCurrent);
  // Surface travel; false when the bubble let go (no move this step).
  bool WallStep(float dt);
  bool FloorStep(float dt);
  void SetAttachNormal(engine::Vector2 normal);
  void PlaceAt(engine::Vector2 p);
  // Where the stuck block stood when the rider was last put on it.
  void RememberBlockPose(const engine::Transform& block);
  void SpawnJuice(const Prefab* juice, engine::Vector2 at, engine::Vector2 up);
  engine::Sequence DeathCr();
  engine::Sequence WinCr();

  engine::Rigidbody2D* _rb = nullptr;
  engine::CircleCollider2D* _collider = nullptr;
  AnimateBubble* _animateBubble = nullptr;
  float _actualRadius = 0.5f;
  bool _isDead = false, _isWinning = false, _isHidden = false;
  engine::Ref<Water> _isInWater;
  int _totalShots = 0;
  engine::Vector2 _velocityBeforeCollision;
  engine::Ref<engine::GameObject> _attachedTo;
  engine::Ref<SBlock> _attachedToSBlock;
  engine::Vector2 _attachNormal{0, 1};
  BubbleAxis _roundedAttachNormal;
  BubbleAxis _roundedBounceNormal;
  bool _isSticky = false;
  bool _isSlippery = false;
  float _currentGravityScale = GRAVITY_SCALE;
  engine::Vector2 _localPositionOnAttach;
  engine::Vector3 _blockPositionAtMove;
  float _blockRotationAtMove = 0;
  int _runDirection = 1;
  float _slideSpeed = 0;
  float _runSpeed = 0;
  float _timeOfUnattach = -1000;
  bool _didAttachOrBounceThisFrame = false;
  bool _isOffCourse = true;
  bool _isJumping = false;
  bool _isWaitingForShot = false;
  float _airTime = 0;
  std::vector<engine::Vector2> _positionHistory;  // one entry per rendered frame that held a step
  int _stepsThisFrame = 0;
};
