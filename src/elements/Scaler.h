#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "level/BlockEventHook.h"

namespace engine {
class Collider2D;
}

// An element that opens and closes on a timer (the opening spike): closed for closedTime, grows
// along goingOpenCurve, open for openTime, shrinks along goingClosedCurve, and over again. With
// changeOnJump every shot of the bubble ends the current timed state at once, so the element flips
// towards its other state.
class Scaler : public engine::Behaviour {
 public:
  enum class State { closed = 0, goingOpen = 1, open = 2, goingClosed = 3, disturbedClosed = 4, disturbedOpen = 5 };

  float closedTime = 1;
  float openTime = 1;
  engine::AnimationCurve goingOpenCurve = engine::AnimationCurve::EaseInOut(0, 0, 0.3f, 1);
  engine::AnimationCurve goingClosedCurve = engine::AnimationCurve::EaseInOut(0, 1, 0.3f, 0);
  bool changeOnJump = false;
  engine::Ref<engine::Collider2D> colliderToDisable;

  State state() const { return _state; }
  float stateTime() const { return _stateTime; }

  // For other behaviours: held closed (or back to the timer) and held open.
  void HandleDisturbances(bool isDisturbed);
  void HandleAttacking();
  void SetState(State state);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  static float LastKeyTime(const engine::AnimationCurve& curve);
  void SetScale(float factor);
  void EnableCollider(bool on);

  float _stateTime = 0;
  State _state = State::closed;
  float _startScale = 1;
  engine::Subscription _onStartShot;
  BlockEventHook _onReset;
};
