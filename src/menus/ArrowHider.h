#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenSequence.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {
class Image;
}
class SwipeWorlds;

// The arrows beside the world pages: shown only while the pager rests and there is a page that
// way; they bounce to draw the eye and step the pager when clicked.
class ArrowHider : public engine::Behaviour {
 public:
  bool isRightArrow = false;
  engine::Ref<engine::ui::Image> image;
  engine::Ref<SwipeWorlds> swipeWorlds;

  void Refresh();
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _state, _redraw, _swipeTo;
};

class ArrowBouncer : public engine::Behaviour {
 public:
  static constexpr float DISTANCE = 10;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::TweenSequence _sequence;
};

class ArrowClicker : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  int direction = -1;  // the pager's fling: -1 the next page, 1 the previous one
  engine::Ref<SwipeWorlds> swipeWorlds;
  void Click();
  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
};
