#pragma once
#include <functional>
#include <vector>

#include "bubble/PredictedShotInfo.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class InputPlayer;
}
class SceneSO;
class TouchInputHandler;

// Turns the aiming gesture (a drag anywhere on the play area, or a held stick) into a launch of the
// bubble with a fixed strength, while the preview is drawn. The drag length only decides whether
// there is a shot at all; the direction is all that matters. Owns the jump budget, which the
// bubble refills whenever it takes hold of something.
class ShotManager : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;
  static inline ShotManager* instance = nullptr;

  static inline engine::Event<> OnStartSwipe;
  static inline engine::Event<> OnEndSwipe;     // shot or not
  static inline engine::Event<> OnCancelSwipe;  // ended without a shot
  static inline engine::Event<> OnUseAllShots;  // after every launch
  static inline engine::Event<> OnRegainShots;  // refilled from below the total

  static constexpr const char* INVERT_KEY = "invert";
  static constexpr float DEFAULT_MAX_DISTANCE = 0.5f;
  static constexpr float DEFAULT_CONTROLLER_DEAD_ZONE = 0.25f;
  // Stick aims are scaled up to pixel-sized vectors so they pass every drag threshold.
  static constexpr float CONTROLLER_VECTOR_SCALE = 1000.0f;
  // Where a stick aim "starts": far off screen, never mistaken for a touch.
  static constexpr engine::Vector2 CONTROLLER_START{-1000.0f, -1000.0f};

  // Until the scene graph exists the shot manager asks this hook which scene the player is in;
  // unset means aiming is allowed everywhere.
  static inline std::function<const SceneSO*()> currentSceneSO;

  // Tuning (set by the template; these are the construction defaults).
  float magnitude = 0;              // impulse of every shot
  float precisionFactor = 0;        // drag (fraction of the screen width) for full precision
  int totalNormalJumps = 0;         // budget after a refill
  float audioDragSpeedFactor = 0;   // drag speed (pixels per frame) to "rtpc_drag_velocity"
  float maxDistance = DEFAULT_MAX_DISTANCE;  // inches; longer drags pull the start point along
  int ignoreRenderFrames = 0;       // held frames whose directions are kept; a release uses the oldest
  float minShotTime = 0;            // unscaled seconds; shorter aims count as hasty
  float controllerDedZone = DEFAULT_CONTROLLER_DEAD_ZONE;
  engine::Ref<TouchInputHandler> touchInputHandler;
  const SceneSO* mySceneSO = nullptr;  // the scene in which aiming is allowed

  // State read by other parts of the game.
  int invert = -1;  // -1 undecided, 0 along the drag, 1 against it (slingshot)
  engine::Vector2 inputStartPosition;
  engine::Vector2 currentDirection;
  bool isShooting = false;
  int normalJumps = 0;
  bool controllerMode = false;
  int topSwipeCount = 0;    // consecutive aims started in the upper half of the screen
  int speedSwipeCount = 0;  // consecutive hasty aims

  float timeSinceLastRelease() const;
  float lastReleaseTime() const { return _lastReleaseTime; }
  float startSwipeTime() const { return _startSwipeTime; }
  const PredictedShotInfo& shotInfo() const { return _shotInfo; }
  engine::Vector2 currentDirectionNormalized() const { return _currentDirectionNormalized; }
  float currentMagnitude() const { return _currentMagnitude; }
  float dragSpeed() const { return _dragSpeed; }
  float inchesPerPixel() const { return _ipd; }
  engine::Vector2 controllerInput() const { return _controllerInput; }
  const std::vector<engine::Vector2>& renderedDirections() const { return _renderedDirections; }
  // The last active controller is the television remote with its touch surface.
  bool isRemoteInUse() const;

  void ResetJumps();
  void EndSwipe();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void UpdateInteraction();
  void StartSwipe();
  void HoldSwipe();
  void ReleaseSwipe();
  bool StickPushed() const;
  bool AimingAllowedInActiveScene() const;
  engine::Vector2 TouchPosition() const;
  engine::Vector2 BubblePosition() const;

  engine::Vector2 _controllerInput;
  engine::Vector2 _currentDirectionNormalized;
  float _currentMagnitude = 0;
  engine::Vector2 _lastFrameDirection;
  float _dragSpeed = 0;
  bool _firstAimFrame = false;
  float _ipd = 1.0f / 150.0f;
  std::vector<engine::Vector2> _renderedDirections;
  PredictedShotInfo _shotInfo;
  float _startSwipeTime = 0;
  float _lastReleaseTime = -1000.0f;  // long ago: the first aim is not in any cooldown
  engine::InputPlayer* _player = nullptr;
  engine::Subscription _onSpawn, _onBounce, _onHitWall, _onStickSpecial;
};
