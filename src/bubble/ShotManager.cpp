/*
 * Reads the stick, the touch surface and the television remote once per frame, reduces them to
 * start, hold and release signals, and runs an aim through StartSwipe, HoldSwipe and ReleaseSwipe,
 * with isShooting as the state between them. UpdateInteraction turns the raw input into a
 * direction, which HoldSwipe hands to the path preview. The preview's answer, kept in _shotInfo,
 * decides at release whether the bubble may jump. Bubble events refill normalJumps between shots.
 */
#include "bubble/ShotManager.h"

#include <algorithm>
#include <string>

#include "bubble/Bubble.h"
#include "bubble/TouchInputHandler.h"
#include "bubble/Trajectory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputMap.h"
#include "engine/input/InputPlayer.h"
#include "engine/input/Screen.h"
#include "engine/storage/StoredSettings.h"
#include "platform/AppleTvControllerManager.h"
#include "platform/Audio.h"
#include "platform/FeaturesManager.h"
#include "platform/HapticsManager.h"

using engine::Input;
using engine::Vector2;

namespace {
// Posted every frame of a drag: made once, not per call.
const std::string RTPC_DRAG_VELOCITY = "rtpc_drag_velocity";

void PostDragVelocity(float value) { Audio::Rtpc(RTPC_DRAG_VELOCITY, value); }

void RequestHaptic(MyHapticTypes type) {
  if (HapticsManager::instance) HapticsManager::instance->Haptic(type);
}
}  // namespace

float ShotManager::timeSinceLastRelease() const { return engine::Time::unscaledTime - _lastReleaseTime; }

void ShotManager::Awake() {
  // Inches per pixel, so that drags in pixels can be compared with maxDistance on screens of
  // differing density.
  _ipd = 1.0f / engine::Screen::DpiOrFallback();
  if (DEBUG) engine::Log("DPI is " + std::to_string(1.0f / _ipd), this);
  _player = engine::InputMap::GetPlayer(0);
  // One more than is kept, because HoldSwipe appends a direction before it drops the oldest.
  _renderedDirections.reserve(static_cast<size_t>(std::max(ignoreRenderFrames, 0)) + 1);
  instance = this;
}

void ShotManager::OnDestroy() {
  // A newer instance that has already taken over stays in place.
  if (instance == this) instance = nullptr;
}

void ShotManager::OnEnable() {
  ResetJumps();
  _onSpawn = engine::Subscription(Bubble::OnSpawn, [this] { ResetJumps(); });
  _onBounce = engine::Subscription(Bubble::OnBounce, [this](BubbleAxis) { ResetJumps(); });
  _onHitWall = engine::Subscription(Bubble::OnHitWall, [this] { ResetJumps(); });
  _onStickSpecial = engine::Subscription(Bubble::OnStickSpecial, [this] { ResetJumps(); });
  invert = engine::StoredSettings::GetInt(INVERT_KEY, -1);
}

void ShotManager::OnDisable() {
  // The callbacks capture this, so they must not outlast the enabled state.
  _onSpawn.Reset();
  _onBounce.Reset();
  _onHitWall.Reset();
  _onStickSpecial.Reset();
}

void ShotManager::ResetJumps() {
  int before = normalJumps;
  normalJumps = totalNormalJumps;
  // Compares with the old count, so a refill of a full budget raises nothing: with a total of 1,
  // going from 0 to 1 raises the event and 1 to 1 does not.
  if (before < totalNormalJumps) OnRegainShots.Raise();
}

Vector2 ShotManager::TouchPosition() const {
  if (auto* surface = touchInputHandler.Get()) return surface->touchPosition();
  return {};
}

Vector2 ShotManager::BubblePosition() const { return Bubble::instance ? Bubble::instance->position() : Vector2{}; }

bool ShotManager::isRemoteInUse() const {
  if (!AppleTvControllerManager::instance) return false;
  return AppleTvControllerManager::IsSiriRemote(AppleTvControllerManager::instance->lastActiveController());
}

bool ShotManager::StickPushed() const { return _controllerInput.magnitude() > controllerDedZone; }

bool ShotManager::AimingAllowedInActiveScene() const {
  if (!currentSceneSO) return true;
  return currentSceneSO() == mySceneSO;
}

void ShotManager::UpdateInteraction() {
  // Both sources end up as pixel-sized vectors: a stick pushed halfway gives length 500, a drag
  // its distance from the start point.
  Vector2 raw = controllerMode ? _controllerInput * CONTROLLER_VECTOR_SCALE : TouchPosition() - inputStartPosition;
  currentDirection = raw;
  _currentMagnitude = raw.magnitude();

  // The very first drag decides the player's habit once and for all: pulling down and to the left
  // is a slingshot player.
  if (invert == -1 && _currentMagnitude > 0) {
    // Both axes must be negative: (-3, -4) stores 1, while (-3, 4) stores 0.
    invert = (raw.x < 0 && raw.y < 0) ? 1 : 0;
    engine::StoredSettings::SetInt(INVERT_KEY, invert);
  }
  if (invert == 1) currentDirection = -currentDirection;
  // Flipping the direction does not change its length, so the magnitude taken before the flip
  // still fits. A zero drag gives a zero vector instead of a division by zero.
  _currentDirectionNormalized = _currentMagnitude > 0 ? currentDirection / _currentMagnitude : Vector2{};

  // The finger never gets further than maxDistance inches from the start point.
  if (maxDistance < _currentMagnitude * _ipd) {
    if (DEBUG) engine::Log("Dragging startposition along.", this);
    float sign = invert == 1 ? -1.0f : 1.0f;
    // The sign undoes the inversion, so the start point trails the finger along the raw drag. At
    // 100 pixels per inch and maxDistance 0.5 the limit is 50 pixels: a finger 80 pixels to the
    // right of the start pulls it 30 pixels to the right.
    inputStartPosition = TouchPosition() - _currentDirectionNormalized * (maxDistance / _ipd) * sign;
  }

  // The aim's first frame has no movement yet, whatever the start point was.
  _dragSpeed = _firstAimFrame ? 0.0f : (currentDirection - _lastFrameDirection).magnitude();
  _firstAimFrame = false;
  bool hidden = Bubble::instance && Bubble::instance->isHidden();
  PostDragVelocity(hidden ? 0 : _dragSpeed * audioDragSpeedFactor);
  _lastFrameDirection = currentDirection;
}

void ShotManager::Update() {
  // 1: the stick, raw.
  _controllerInput = _player ? Vector2{_player->GetAxisRaw("AimX"), _player->GetAxisRaw("AimY")} : Vector2{};
  TouchInputHandler* surface = touchInputHandler.Get();
  TouchInputHandler::TouchState touchState = surface ? surface->touchState : TouchInputHandler::TouchState::none;

  // 2: the television remote's touch surface counts as a further source.
  const bool remote = isRemoteInUse();
  const bool remoteTouch = remote && Input::touchCount() > 0;
  const engine::Touch firstTouch = remoteTouch ? Input::GetTouch(0) : engine::Touch{};

  // 3: a finger takes the game out of controller mode; a pushed stick into it.
  if (controllerMode) {
    if (touchState == TouchInputHandler::TouchState::down) controllerMode = false;
  } else if (StickPushed()) {
    FeaturesManager* features = FeaturesManager::instance();
    if (features && features->allowControllerInput) controllerMode = true;
  }

  // 4: this frame's signals.
  const bool aHeld = _player && _player->GetButton("Shoot");
  bool start, hold, release;
  if (controllerMode) {
    // A held button blocks the start as well as ending the aim, so a new stick aim has to wait
    // until the button is up.
    start = StickPushed() && !aHeld;
    hold = start;
    release = aHeld || !StickPushed();
  } else {
    start = touchState == TouchInputHandler::TouchState::down;
    hold = touchState == TouchInputHandler::TouchState::touching;
    release = touchState == TouchInputHandler::TouchState::up;
  }
  // The remote only adds signals that are still missing; it never clears one set above.
  if (remote) {
    if (!start) start = remoteTouch && firstTouch.phase == engine::TouchPhase::began;
    if (!hold)
      hold = remoteTouch && firstTouch.phase != engine::TouchPhase::ended &&
             firstTouch.phase != engine::TouchPhase::canceled;
    // With no touch left a running aim ends too, even if no ended or canceled phase was seen.
    if (!release)
      release = (remoteTouch && (firstTouch.phase == engine::TouchPhase::ended ||
                                 firstTouch.phase == engine::TouchPhase::canceled)) ||
                (isShooting && Input::touchCount() == 0);
  }

  // 5-7
  if (start && !isShooting && AimingAllowedInActiveScene()) StartSwipe();
  // Hold wins over release. A stick sets start and hold in the same frame, so its preview is drawn
  // at once, and isShooting keeps its lasting start signal from restarting the aim.
  if (hold && isShooting) HoldSwipe();
  else if (release && isShooting) ReleaseSwipe();
}

void ShotManager::StartSwipe() {
  OnStartSwipe.Raise();
  inputStartPosition = controllerMode ? CONTROLLER_START : TouchPosition();
  _lastFrameDirection = inputStartPosition;
  _firstAimFrame = true;
  if (DEBUG) {
    if (engine::ControllerPtr c = engine::InputMap::lastActiveController()) {
      std::string line = "Controller " + c->name();
      if (c->type() == engine::ControllerType::joystick) line += " " + c->hardwareTypeGuid();
      engine::Log(line, this);
    }
  }
  // Needs the start point and the first-frame flag set above, which make the new aim begin with a
  // drag speed of zero.
  UpdateInteraction();
  isShooting = true;
  Audio::Event("i_drag_begin");
  RequestHaptic(MyHapticTypes::Selection);
  // Forgets the last aim's result, so a release before any preview was drawn finds notLegal and
  // launches nothing.
  _shotInfo = PredictedShotInfo{};
  _startSwipeTime = engine::Time::unscaledTime;
  bool upperHalf = TouchPosition().y > engine::Screen::height() * 0.5f;
  // A stick aim, like a touch in the lower half, breaks the run.
  if (!controllerMode && upperHalf) ++topSwipeCount;
  else topSwipeCount = 0;
}

void ShotManager::HoldSwipe() {
  UpdateInteraction();
  Trajectory* trajectory = Trajectory::instance;
  if (_currentMagnitude > 0) {
    float screenWidth = static_cast<float>(engine::Screen::width());
    float full = precisionFactor * screenWidth;
    // With a factor of 0.15 and a screen 1000 pixels wide, full precision needs 150 pixels, so a
    // drag of 75 gives 0.5. A factor of zero means full precision for any drag.
    float precision = full > 0 ? engine::Mathf::Clamp01(_currentMagnitude / full) : 1.0f;
    if (trajectory) {
      trajectory->SetPrecision(precision);
      _shotInfo = trajectory->Render(BubblePosition(), _currentDirectionNormalized * magnitude);
    }
    // A sliding window with the oldest direction in front. With ignoreRenderFrames 3, the fourth
    // entry pushes out the first, so the front is two held frames older than the newest. With 0
    // the window is emptied at once and a release uses the latest direction.
    _renderedDirections.push_back(_currentDirectionNormalized);
    if (static_cast<int>(_renderedDirections.size()) > ignoreRenderFrames)
      _renderedDirections.erase(_renderedDirections.begin());
  } else if (trajectory) {
    trajectory->StopRender(false);
  }
}

void ShotManager::EndSwipe() {
  PostDragVelocity(0);
  // Listeners run while isShooting is still true.
  OnEndSwipe.Raise();
  isShooting = false;
}

void ShotManager::ReleaseSwipe() {
  Trajectory* trajectory = Trajectory::instance;
  // A lifting finger drags the aim off course in its last frames: use an earlier direction.
  if (!_renderedDirections.empty()) {
    _currentDirectionNormalized = _renderedDirections.front();
    _renderedDirections.clear();
    // Renders again because the legality check must belong to the direction that is launched, not
    // to the last one drawn.
    if (trajectory) _shotInfo = trajectory->Render(BubblePosition(), _currentDirectionNormalized * magnitude);
  }
  // Comes before the jump, so the slow motion that ends on OnEndSwipe is over when the bubble
  // launches.
  EndSwipe();

  // Letting the stick spring back abandons the aim on purpose, so it launches nothing and plays no
  // error sound; the button is what shoots.
  const bool stickLetGo = controllerMode && !isRemoteInUse() && !StickPushed();
  const bool dropped = stickLetGo || _shotInfo.shotType != ShotType::normal || normalJumps <= 0;
  bool launched = false;
  if (!dropped) {
    launched = Bubble::instance && Bubble::instance->Jump(_currentDirectionNormalized * magnitude);
    --normalJumps;
    // Raised after the count went down, so listeners read the jumps that remain.
    OnUseAllShots.Raise();
  }
  if (trajectory) trajectory->StopRender(launched);
  if (!launched) {
    if (!stickLetGo) Audio::Event("i_drag_error");
    OnCancelSwipe.Raise();
  }

  float now = engine::Time::unscaledTime;
  float aimTime = now - _startSwipeTime;
  // Cancelled aims count as releases too.
  _lastReleaseTime = now;
  if (DEBUG) engine::Log("Aimtime " + std::to_string(aimTime), this);
  // With minShotTime 0.25, an aim of 0.2 seconds extends the run and one of 0.3 ends it, whether
  // or not the bubble was launched.
  if (aimTime < minShotTime) ++speedSwipeCount;
  else speedSwipeCount = 0;
}
