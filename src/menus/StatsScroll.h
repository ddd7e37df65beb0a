#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {
class RectTransform;
}

// A plain vertical scroll of the statistics cards: a drag or the wheel moves the content, kept
// between its top and its end.
class StatsScroll : public engine::Behaviour,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler,
                    public engine::ui::IScrollHandler {
 public:
  enum class State { relaxed, dragging, inMotion };
  static constexpr float WHEEL_STEP = 120;

  engine::Ref<engine::ui::RectTransform> content;
  engine::Ref<engine::ui::RectTransform> viewport;

  State state() const { return _state; }
  // How far the content can move: its height beyond the viewport's.
  float Range() const;
  void ScrollBy(float canvasUnits);

  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;
  void OnScroll(engine::ui::PointerEventData& eventData) override;

 private:
  float Scale() const;
  State _state = State::relaxed;
};
