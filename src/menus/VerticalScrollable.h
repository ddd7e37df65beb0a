#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "level/LevelInfo.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

// One world page's column of level buttons, scrolled by drags (handed over by the world pager),
// the mouse wheel and the controller, coasting with drag after a fling and springing back at the
// ends. The object is the content; its position is how far it has been scrolled up.
class VerticalScrollable : public engine::ui::UIBehaviour, public engine::ui::IScrollHandler {
 public:
  enum class State { relaxed = 0, dragging = 1, inMotion = 2 };
  static constexpr float SPRING_BACK = 0.1f;
  static constexpr float AUTOSCROLL_PULL = 0.01f;
  static constexpr float SET_POSITION_TIME = 0.2f;
  static constexpr float WHEEL_STEP = 60;  // canvas units per wheel notch

  static VerticalScrollable* currentVerticalScrollable() { return _current.Get(); }

  engine::Event<> OnHitBottom;
  float drag = 0.95f;
  int pointsToAverageVelocityOver = 5;
  float autoscroll = 0;
  float scrollToTriggerBlub = 100;
  float controllerScrollSpeed = 10;
  engine::Ref<engine::ui::RectTransform> viewport;
  // The column's layout: how many rows of slots the world's levels fill (for SetPosition).
  int slotRows = 1;
  int slotColumns = 1;
  float slotHeight = 0;  // one row's height; 0: the rows share the content height

  State state() const { return _state; }
  float speed() const { return _deltay; }
  float scroll() const;
  void SetScroll(float y);
  float contentHeight() const;
  float viewportHeight() const;
  float maxScroll() const;

  void Move(float amount);
  void Grab();
  void Release();
  void SetCurrent();
  void SetNotCurrent();
  void SetPosition(LevelInfo level, bool instant);
  // Controller up or down: moveY is the stick's y.
  void ControllerMove(float moveY);
  void SetState(State state);

  void OnScroll(engine::ui::PointerEventData& eventData) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Record(float sample);
  static inline engine::Ref<VerticalScrollable> _current;
  State _state = State::inMotion;
  float _deltay = 0;
  std::vector<float> deltaYs;
  bool _didMoveThisFrame = false;
  float _scrollDistanceSinceLastBlub = 0;
  engine::Tween _tween;
};

// Makes its list the current one while the list is near the middle of the screen.
class VerticalScrollableInView : public engine::Behaviour {
 public:
  static constexpr float CENTRE_DISTANCE = 300;  // screen pixels
  engine::Ref<VerticalScrollable> verticalScrollable;
  void Update() override;
};

// Makes its list the current one when a press lands inside its rectangle, and lets it go when a
// press lands elsewhere.
class VerticalScrollableCurrentClick : public engine::Behaviour {
 public:
  engine::Ref<VerticalScrollable> verticalScrollable;
  void Update() override;
};
