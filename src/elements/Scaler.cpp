/*
 * Runs a timed cycle of four states. SetState applies what a state needs on entry and zeroes
 * _stateTime; Update adds frame time, drives the scale along the curves and moves on when the time
 * is up. The two disturbed states have no timed exit and last until another SetState. Enabling the
 * object or resetting the section starts again from closed.
 */
#include "elements/Scaler.h"

#include "bubble/Bubble.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "level/SBlock.h"

namespace {
// Long enough to end any timed state on the next frame.
constexpr float END_NOW = 999999;
}  // namespace

void Scaler::Awake() {
  // SetScale multiplies this single number, so x stands for the whole starting scale.
  _startScale = transform().localScale().x;
  if (SBlock* block = GetComponentInParent<SBlock>())
    _onReset = BlockEventHook(*block, block->OnSectionReset, [this] { SetState(State::closed); });
}

void Scaler::OnEnable() {
  SetState(State::closed);
  _onStartShot = engine::Subscription(Bubble::OnStartShot, [this](engine::Vector2) {
    // The change itself waits for the next Update; the disturbed states ignore the timer and stay
    // as they are.
    if (changeOnJump) _stateTime = END_NOW;
  });
}

void Scaler::OnDisable() { _onStartShot.Reset(); }

float Scaler::LastKeyTime(const engine::AnimationCurve& curve) {
  // An empty curve gives 0, so its state ends on the first Update.
  return curve.length() > 0 ? curve.keys().back().time : 0;
}

void Scaler::SetScale(float factor) { transform().SetLocalScale(_startScale * factor); }

void Scaler::EnableCollider(bool on) {
  if (engine::Collider2D* c = colliderToDisable.Get()) c->SetEnabled(on);
}

void Scaler::SetState(State state) {
  _stateTime = 0;
  _state = state;
  switch (state) {
    case State::closed:
    case State::disturbedClosed:
      EnableCollider(false);
      SetScale(goingOpenCurve.Evaluate(0));
      break;
    case State::goingOpen:
      // The collider works from the first moment of growth, and goingClosed drops it before the
      // shrinking starts.
      EnableCollider(true);
      break;
    case State::open:
    case State::disturbedOpen:
      EnableCollider(true);
      SetScale(goingOpenCurve.Evaluate(1));
      break;
    case State::goingClosed:
      EnableCollider(false);
      break;
  }
}

// Release goes through closed, so the full closedTime runs again before it opens.
void Scaler::HandleDisturbances(bool isDisturbed) { SetState(isDisturbed ? State::disturbedClosed : State::closed); }

void Scaler::HandleAttacking() { SetState(State::disturbedOpen); }

void Scaler::Update() {
  _stateTime += engine::Time::deltaTime;
  switch (_state) {
    case State::closed:
      if (_stateTime >= closedTime) SetState(State::goingOpen);
      break;
    case State::goingOpen:
      SetScale(goingOpenCurve.Evaluate(_stateTime));
      if (_stateTime >= LastKeyTime(goingOpenCurve)) SetState(State::open);
      break;
    case State::open:
      if (_stateTime >= openTime) SetState(State::goingClosed);
      break;
    case State::goingClosed:
      SetScale(goingClosedCurve.Evaluate(_stateTime));
      if (_stateTime >= LastKeyTime(goingClosedCurve)) SetState(State::closed);
      break;
    case State::disturbedClosed:
    case State::disturbedOpen:
      break;
  }
}
