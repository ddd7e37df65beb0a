#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "level/LevelInfo.h"

// The body of a level button: pops in one after another when the page is drawn, then squashes
// and stretches with the speed the pager moves it at.
class LevelButtonAnimator : public engine::Behaviour {
 public:
  enum class State { drawing = 0, normal = 1, closing = 2 };
  static constexpr float POP_TIME = 0.3f;
  static constexpr float POP_DELAY = 0.2f;
  static constexpr float DELAY_PER_LEVEL = 0.04f;
  static constexpr float DELAY_JITTER = 0.02f;
  // A very fast pager would flatten a button to nothing.
  static constexpr float MAX_STRETCH = 0.5f;

  float scaleFactor = 0.001f;
  engine::Vector3 lastPosition;
  engine::Vector3 velocity;  // canvas units per 1/60 s

  State state() const { return _state; }
  LevelInfo levelInfo() const { return _levelInfo; }
  // When the pop of this level starts after MarkRedraw, in seconds.
  static float PopDelay(LevelInfo level);

  void Init(LevelInfo level);
  void MarkRedraw();
  void SetState(State state);

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  LevelInfo _levelInfo;
  State _state = State::normal;
  bool _hasLastPosition = false;
  engine::Tween _pop;
};
