#pragma once
#include <vector>

#include "bubble/ShotTimeManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"
#include "engine/physics/LayerMask.h"

class GhostTrail;
class SBlock;

// The ghost of challenge play: comes out of its block whenever the bubble spawns, flies at it at a
// constant speed, turning gradually and glancing off obstacles, wails when close, and vanishes
// when the bubble dies or reaches the goal. Parked far out of the level meanwhile.
class Enemy : public engine::Behaviour {
 public:
  static constexpr engine::Vector3 PARKED{9999, 9999, 9999};
  static constexpr float LONG_FRAME = 0.1f;     // a frame longer than this counts as
  static constexpr float LONG_FRAME_STEP = 0.01f;  // this much
  static constexpr int SPAWN_PARTICLES = 5;
  static constexpr int INITIAL_POSITIONS = 100;

  // Template values.
  float speed = 1;
  float lerpSpeed = 0.1f;  // share of the way the heading turns to the bubble per physics step
  float lookStart = 0, lookDistance = 0.5f;
  engine::LayerMask avoidLayer;
  TimeScaleResponse timeScaleResponse = TimeScaleResponse::regular;
  float screamDistance = 2, screamTime = 2;

  void SpawnMe();
  void DespawnMe();

  engine::Vector2 heading() const { return _direction; }
  float timeCloseToSpit() const { return _timeCloseToSpit; }
  bool isParked() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  void PlaceLocal(engine::Vector3 local);
  engine::Sequence HideJumpCr();

  engine::Vector2 _direction;
  SBlock* _sBlock = nullptr;
  GhostTrail* _trailRenderer = nullptr;
  std::vector<engine::Vector3> _positions;
  float _timeCloseToSpit = 0;
  engine::Color _clearGradient = engine::Color::clear();
  engine::Subscription _onSpawn, _onDie, _onWin;
};
