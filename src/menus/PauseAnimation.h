#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {
class RectTransform;
}

// The sliding panel of the pause and completion screens. It waits above the screen and slides
// down into place (unscaled time, so it moves while the game stands); it slides back up when the
// screen closes. Dragging it upwards and letting go sends it back up and closes the screen.
class PauseAnimation : public engine::Behaviour,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IDragHandler,
                       public engine::ui::IEndDragHandler {
 public:
  static constexpr float HIDE_Y = 2300;  // canvas units: above any screen
  static constexpr float ANIMATE_IN_DURATION = 0.45f;
  static constexpr float ANIMATE_OUT_DURATION = 0.28f;
  static constexpr int DRAG_SAMPLES = 5;  // the last steps of a drag decide its direction
  static constexpr float SETTLE_DURATION = 0.2f;

  engine::Event<> OnAppeared;
  float hideY = HIDE_Y;
  float animateInDuration = ANIMATE_IN_DURATION;
  float animateOutDuration = ANIMATE_OUT_DURATION;
  engine::Ease animatInEase = engine::Ease::OutBack;
  engine::Ease animatOutEase = engine::Ease::InBack;
  bool backOnDrag = true;
  std::vector<float> dragDeltas;
  // Where leaving goes once the panel is out; backing out of the scene when unset.
  std::function<void()> onLeave;

  bool hasAppeared() const { return _hasAppeared; }
  bool isLeaving() const { return _leaving; }

  // Slides out, then calls back.
  void Retract(std::function<void()> callback);
  engine::Sequence AnimateOutCr();
  engine::Sequence RetractCr(std::function<void()> callback);
  // Slides out and backs out of the scene without a transition (or calls onLeave), once.
  void Leave();

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Sequence AnimateInCr();
  engine::Sequence LeaveCr();
  void SetY(float y);
  float Y() const;

  engine::Ref<engine::ui::RectTransform> _rect;
  engine::Vector2 _startPosition;
  engine::Tween _slide;
  bool _hasAppeared = false;
  bool _leaving = false;
};
