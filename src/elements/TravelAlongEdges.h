#pragma once
#include "bubble/ShotTimeManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/physics/LayerMask.h"
#include "level/BlockEventHook.h"

namespace engine {
class GameObject;
}
class SBlock;

// A crawler: runs round the outline of the blocks beside it, forever in one sense of rotation,
// finding the surface by ray casts alone. Its own object moves but never turns (its axes are the
// world's) and stays distanceToWall off the surface; movingChild, the deadly body, turns its up
// axis away from the surface. Inner corners turn it at once; outer corners pause it for
// cornerDuration while the body swings round.
class TravelAlongEdges : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;

  // Fixed rules of the crawl.
  static constexpr float START_PROBE_LENGTH = 1;  // how far a start cell looks for its wall
  static constexpr float SURFACE_PROBE_LENGTH = 0.5f;
  static constexpr float NO_PROBE_TIME = 0.1f;    // after any turn
  static constexpr float INNER_CORNER_STEP = 0.4f;  // how far up the new wall an inner corner puts it
  static constexpr float PLACE_TIME = 0.2f;       // the slide onto the first surface

  engine::Event<> OnCorner;  // an outer-corner turn begins

  // Template values.
  float speed = 1;
  engine::LayerMask groundLayer;
  float distanceToWall = 0.01f;
  float lookAhead = 0.5f;
  bool travelsClockwise = false;
  TimeScaleResponse timeScaleResponse = TimeScaleResponse::regular;
  engine::Ref<engine::GameObject> movingChild;  // required
  float cornerDuration = 0.2f;
  engine::Ref<engine::Behaviour> disableOnCorner;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  void HandleSectionReady();
  void HandleSectionReset();
  // Turns round an outer corner: the new direction of travel and the body's new up.
  void SetDirection(engine::Vector2 direction, engine::Vector2 newUp);

  // State, for the face and for diagnostics.
  engine::Vector2 direction() const { return _direction; }
  engine::Vector2 startUp() const { return _startUp; }
  engine::Vector3 startPosition() const { return _startPosition; }
  bool hasHitFirstWall() const { return _hasHitFirstWall; }
  bool isLerping() const { return _isLerping; }
  bool isSimulating() const { return _simulate; }
  float timeSinceRotate() const { return _timeSinceRotate; }

 private:
  engine::Sequence GoToRotationCr(engine::Vector2 newUp);
  void StopTurn();
  void LookUp(engine::Vector2 up);
  // A quarter turn in the sense of travel (counter-clockwise travel: +90°), and against it.
  engine::Vector2 TurnWithSense(engine::Vector2 v) const;
  engine::Vector2 TurnAgainstSense(engine::Vector2 v) const;
  engine::Vector2 position2D() const;

  bool _hasHitFirstWall = false;
  engine::Vector2 _direction{0, -1};
  bool _isLerping = false;
  bool _simulate = false;
  SBlock* _sblock = nullptr;
  engine::Vector3 _startPosition;
  engine::Vector3 _startLocalPosition;  // in the block, from the template: pooled reuse starts here
  engine::Vector2 _startUp;
  float _timeSinceRotate = 0;
  engine::SequenceHandle _turn;
  BlockEventHook _onReady, _onReset;
  engine::Subscription _onDie;
};
