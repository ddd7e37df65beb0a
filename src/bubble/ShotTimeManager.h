#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

// How a behaviour's clock follows the slow motion.
enum class TimeScaleResponse {
  regular = 0,  // game time: slows with the world, stops when paused
  none = 1,     // unscaled time
  reverse = 2,  // unscaled time x currentReverseTimeScale: fast while the world is slow
};

// Owns the engine's time scale and physics step length: slows the world while the player aims,
// stops it for the pause screen and the editor, and gives every other behaviour its frame time in
// the time base it chose.
class ShotTimeManager : public engine::Behaviour {
 public:
  enum class TimeScale { regular = 0, slow = 1, stop = 2 };

  static inline bool DEBUG = false;
  static inline ShotTimeManager* instance = nullptr;
  static inline engine::Event<> OnEnterSlomo;

  static constexpr float SLOW_TIME_SCALE = 0.25f;

  float slowTimeScale = SLOW_TIME_SCALE;
  float currentTimeScale = 1;         // the engine's time scale as last set
  float currentReverseTimeScale = 1;  // speed of the reverse time base

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // A value outside the enumeration throws std::out_of_range naming "newTimeScale".
  void SetTimeScale(TimeScale newTimeScale);
  void StartStopTime(bool doStop);
  // The current frame's duration, or the physics step's inside a step, in the chosen base;
  // 0 for every base while stopped.
  float GetDeltaTime(TimeScaleResponse response) const;

  void CheckForSlomo();
  void HandleEndDrag();
  void HandleDie();

  TimeScale timeScaleMode() const { return _currentTimeScale; }
  bool lookForJumps() const { return _lookForJumps; }
  float normalTimeScale() const { return _normalTimeScale; }
  float normalFixedStep() const { return _normalFixedStep; }

  // GetDeltaTime of the instance; without one, the plain engine clocks (reverse = unscaled).
  static float DeltaTime(TimeScaleResponse response);

 private:
  TimeScale _currentTimeScale = TimeScale::regular;
  float _normalTimeScale = 1;
  float _normalFixedStep = 0.02f;
  bool _lookForJumps = false;
  engine::Subscription _onStartSwipe, _onEndSwipe, _onDie;
};
