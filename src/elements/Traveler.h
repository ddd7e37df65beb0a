#pragma once
#include "bubble/ShotTimeManager.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "level/BlockEventHook.h"

// A patrol along one axis of its block: it turns back whenever ground lies just ahead, and goes
// back to its start on every death of the bubble and every reset of the section.
class Traveler : public engine::Behaviour {
 public:
  static constexpr float RETURN_TIME = 0.2f;

  engine::Event<> OnReset;
  engine::Event<engine::Vector2> OnTurn;  // the new direction

  // Template values.
  bool doesMoveHorizontal = true;  // along the block's right axis, else its up axis
  float speed = 1;
  float lookStartDistance = 0, lookEndDistance = 0.5f;
  engine::LayerMask groundLayer;
  bool revertPositionOnSpawn = true;
  bool changeupDirection = false;  // point the up axis along the travel
  TimeScaleResponse timeScaleResponse = TimeScaleResponse::regular;

  engine::Vector2 direction() const { return _direction; }
  engine::Vector3 startLocation() const { return _startLocation; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  void HandleInitialize();
  void ResetMe();

 private:
  void FaceDirection();

  engine::Vector3 _startLocation;
  engine::Vector3 _startDirection{1, 0, 0};
  engine::Vector2 _direction{1, 0};
  BlockEventHook _onInitialize, _onReset;
  engine::Subscription _onDie;
};
