#pragma once
#include <array>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

// The iris between levels: a round opening in a cover over the whole view. It closes onto the goal
// when a level is won and opens from the start character when the next one begins. The opening is a
// square picture with a transparent disc; the cover is four panels that reach from its edges past
// the camera's view, refitted every frame while shown. Unscaled time.
class Hole : public engine::Behaviour {
 public:
  static constexpr float HIDE_AFTER_CLOSED = 3;  // real seconds a closed iris stays shown

  // Scene values.
  float zoomInScale = 80;   // open
  engine::AnimationCurve zoomInCurve;
  float zoomInTime = 1;
  float zoomOutScale = 0;   // closed
  engine::AnimationCurve zoomOutCurve;
  float zoomOutTime = 1;
  engine::Ref<engine::GameObject> opening;
  engine::Ref<engine::GameObject> cover;

  // Open (true: opening at zoomInScale, nothing shown) or closed (false: both shown).
  void SetZoom(bool setIn);
  // Opens from the start position; closes onto the goal.
  engine::Sequence ZoomIn();
  engine::Sequence ZoomOut();
  bool isShown() const;

  void Awake() override;
  void LateUpdate() override;

 private:
  void Show(bool show);
  void MoveTo(const std::optional<engine::Vector2>& position);
  void FitCover();
  engine::Sequence HideAfterSomeTimeCr();

  engine::Tween _zoom;
  engine::SequenceHandle _hideLater;
};
