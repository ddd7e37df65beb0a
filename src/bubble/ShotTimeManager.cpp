/*
 * Switches the engine between regular, slow and stopped time, and hands out frame times in three
 * bases. The start of an aim asks for slow motion, its end or the bubble's death brings regular
 * speed back, and every switch goes through SetTimeScale. While slow motion cannot start yet,
 * _lookForJumps makes Update try again. Awake takes the engine's current scale and step as the
 * normal ones, so it must run before anything has changed them.
 */
#include "bubble/ShotTimeManager.h"

#include "play/Assists.h"

#include <stdexcept>

#include "bubble/Bubble.h"
#include "bubble/ShotManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/Audio.h"

using engine::Time;

namespace {

bool JumpLeft() { return ShotManager::instance && ShotManager::instance->normalJumps > 0; }
bool BubbleHidden() { return !Bubble::instance || Bubble::instance->isHidden(); }

// Unscaled length of the current frame, or of the current physics step inside one.
float UnscaledDelta() {
  // A physics step is measured in game time, so dividing by the scale gives real time: 0.005 at
  // scale 0.25 is 0.02 seconds. A zero scale gives 0 instead of a division by zero.
  if (Time::inFixedStep) return Time::timeScale > 0 ? Time::fixedDeltaTime / Time::timeScale : 0.0f;
  return Time::unscaledDeltaTime;
}

}  // namespace

void ShotTimeManager::Awake() {
  instance = this;
  _normalTimeScale = Time::timeScale;
  _normalFixedStep = Time::fixedDeltaTime;
  currentTimeScale = _normalTimeScale;
  currentReverseTimeScale = slowTimeScale;
}

void ShotTimeManager::OnEnable() {
  _onStartSwipe = engine::Subscription(ShotManager::OnStartSwipe, [this] { CheckForSlomo(); });
  _onEndSwipe = engine::Subscription(ShotManager::OnEndSwipe, [this] { HandleEndDrag(); });
  _onDie = engine::Subscription(Bubble::OnDie, [this] { HandleDie(); });
}

void ShotTimeManager::OnDisable() {
  _onStartSwipe.Reset();
  _onEndSwipe.Reset();
  _onDie.Reset();
  // Only slow motion is undone; a stop stays in force. The flag lets slow motion return after the
  // component is enabled again.
  if (_currentTimeScale == TimeScale::slow) {
    SetTimeScale(TimeScale::regular);
    _lookForJumps = true;
  }
}

void ShotTimeManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ShotTimeManager::Update() {
  // If the bubble is still hidden, CheckForSlomo leaves the flag set and the next frame tries
  // again.
  if (_lookForJumps && JumpLeft()) CheckForSlomo();
}

void ShotTimeManager::CheckForSlomo() {
  // A stop outranks aiming.
  if (_currentTimeScale == TimeScale::stop) return;
  if (!JumpLeft() || BubbleHidden()) {
    // Slow motion starts by itself once a jump, or the bubble, is back.
    _lookForJumps = true;
    return;
  }
  SetTimeScale(TimeScale::slow);
  _lookForJumps = false;
}

void ShotTimeManager::HandleEndDrag() {
  if (_currentTimeScale == TimeScale::stop) return;
  SetTimeScale(TimeScale::regular);
  // Cancels a pending wait, or slow motion would start after the aim had ended.
  _lookForJumps = false;
}

void ShotTimeManager::HandleDie() {
  if (_currentTimeScale != TimeScale::slow) return;
  SetTimeScale(TimeScale::regular);
  // The aim may still be held, so slow motion resumes once the bubble is visible and a jump is
  // left.
  _lookForJumps = true;
}

void ShotTimeManager::StartStopTime(bool doStop) { SetTimeScale(doStop ? TimeScale::stop : TimeScale::regular); }

void ShotTimeManager::SetTimeScale(TimeScale newTimeScale) {
  switch (newTimeScale) {
    case TimeScale::stop:
      // Zero game time also means no physics steps.
      Time::timeScale = 0;
      currentTimeScale = 0;
      currentReverseTimeScale = slowTimeScale;
      break;
    // From scale 1 and step 0.02, a slowTimeScale of 0.25 gives scale 0.25 and step 0.005. With an
    // assist factor of 1 that keeps 50 physics steps per real second, so slow movement stays
    // smooth.
    case TimeScale::slow:
      Audio::Event("lvl_slomo_start");
      // The stronger-slow-motion assist slows game time further; the step stays the same.
      Time::timeScale = slowTimeScale * Assists::AimTimeScaleFactor();
      // Shrinks the step in force: slowing again while slow shrinks it once more.
      Time::fixedDeltaTime = Time::fixedDeltaTime * slowTimeScale;
      currentTimeScale = Time::timeScale;
      currentReverseTimeScale = _normalTimeScale;
      OnEnterSlomo.Raise();
      break;
    case TimeScale::regular:
      Audio::Event("lvl_slomo_stop");
      Time::timeScale = _normalTimeScale;
      // Restored from the saved value, so it is exact however often the step was shrunk.
      Time::fixedDeltaTime = _normalFixedStep;
      currentTimeScale = _normalTimeScale;
      currentReverseTimeScale = slowTimeScale;
      break;
    default:
      // Thrown before the mode is stored, so the old mode stays.
      throw std::out_of_range("newTimeScale");
  }
  _currentTimeScale = newTimeScale;
}

float ShotTimeManager::GetDeltaTime(TimeScaleResponse response) const {
  if (_currentTimeScale == TimeScale::stop) return 0;
  switch (response) {
    case TimeScaleResponse::regular: return Time::deltaTime;
    case TimeScaleResponse::none: return UnscaledDelta();
    // With a normal scale of 1, a real 0.02 seconds counts as 0.02 during slow motion and as 0.005
    // at regular speed.
    case TimeScaleResponse::reverse: return currentReverseTimeScale * UnscaledDelta();
  }
  return 0;
}

float ShotTimeManager::DeltaTime(TimeScaleResponse response) {
  if (instance) return instance->GetDeltaTime(response);
  switch (response) {
    case TimeScaleResponse::regular: return Time::deltaTime;
    case TimeScaleResponse::none:
    case TimeScaleResponse::reverse: return UnscaledDelta();
  }
  return 0;
}
