#pragma once
#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/physics/LayerMask.h"
#include "level/BlockEventHook.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

// A block that slides along its up axis to the next obstacle when the bubble sticks to it, and
// back the next time: it shuttles between two obstacles, one slide per catch. Its arrow shows the
// way, lights up during a slide and turns round after it.
class MovingBlock : public engine::Behaviour {
 public:
  static inline bool DEBUG = false;

  static constexpr float REVERSE_DISTANCE = 0.5f;  // an obstacle closer than this sends it the other way
  static constexpr float ARROW_FADE_TIME = 0.2f;
  static constexpr float ARROW_PUNCH = -0.7f;
  static constexpr float ARROW_TURN_TIME = 0.3f;

  // Template values.
  float raycastOffset = 0.5f;
  float stopDistance = 0.5f;
  engine::LayerMask collideMask;
  float moveTime = 0.1f;  // seconds per unit of distance
  engine::AnimationCurve moveCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::SpriteRenderer* activeArrowSpriteRenderer = nullptr;
  engine::Ref<engine::GameObject> arrow;

  void Awake() override;
  void OnEnable() override;

  void HandleAttach(bool didAttach);
  void HandleInitialize() { ResetMe(); }
  void HandleReset() { ResetMe(); }
  // Back to where it was spawned, facing its first direction, at rest.
  void ResetMe();

  bool isMoving() const { return _isMoving; }
  engine::Vector2 up() const { return _up; }
  engine::Vector3 startLocation() const { return _startLocation; }

 private:
  engine::Sequence MoveCr();
  void FinishArrowTweens();

  bool _isMoving = false;
  engine::Vector2 _up{0, 1};
  engine::Vector3 _startLocation;
  engine::Vector3 _startUp{0, 1, 0};
  engine::Color _clearWhite = engine::Color::white().WithAlpha(0);
  engine::SequenceHandle _slide;
  BlockEventHook _onAttach, _onInitialize, _onReset;
};
