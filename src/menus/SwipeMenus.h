#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {
class RectTransform;
}
class ScrollWheelSwiper;
class ScrollWheelTilePlacer;

// The main menu's pager: the row of pages, dragged, flung at most a page, sent to a tile's page
// when a tile is pressed and stepped by controller navigation at the pages' edges. Its position
// in pages drives the tiles and the pages.
class SwipeMenus : public engine::ui::UIBehaviour,
                   public engine::ui::IInitializePotentialDragHandler,
                   public engine::ui::IBeginDragHandler,
                   public engine::ui::IDragHandler,
                   public engine::ui::IEndDragHandler {
 public:
  enum class State { relaxed = 0, dragging = 1, inMotion = 2 };
  static constexpr float AT_END = 10;
  static constexpr float NUDGE = 20;

  static inline engine::Event<State> OnChangeState;

  float xIntervals = 1080;
  float speedFactor = 300;
  int startPosition = 1;
  engine::Ref<ScrollWheelTilePlacer> scrollWheelTilePlacer;
  engine::Ref<engine::ui::RectTransform> wideScreenToggle;
  // The wheel under the tiles, which takes the page-edge steps when it has a tile that way.
  engine::Ref<ScrollWheelSwiper> scrollWheelSwiper;

  float transitionPosition() const { return _transitionPosition; }
  State state() const { return _state; }
  engine::Vector2 targetPosition() const { return _targetPosition; }
  float lastControllerInputTime() const { return _lastControllerInputTime; }

  // Takes the visible width as the page width, sizes the row for `pages` pages and jumps to the
  // start page.
  void Init(float width, int pages);
  void IncreasePosition(int change);
  void HandleTilePress(int placement);
  void SetState(State state);
  // The wheel under the tiles turns the pages while it is dragged or spinning: the row stands at
  // `position` (in pages) and makes no motion of its own until the wheel hands it back (a tile
  // press, a controller step or a press on the pages does too).
  void HoldAt(float position);
  void ReleaseHold() { _heldByWheel = false; }
  bool isHeldByWheel() const { return _heldByWheel; }

  void OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::ui::RectTransform* rt() const;
  float WorldScale() const;
  void FollowWidth();
  int _pages = 0;

  float _transitionPosition = 0;
  State _state = State::relaxed;
  engine::Vector2 _targetPosition;
  float _beginDragPosition = 0;
  float _deltax = 0;
  float _lastControllerInputTime = 0;
  engine::Vector2 _initiatePotentialDragPosition;
  bool _isVerticalSwipe = false;
  bool _heldByWheel = false;
  engine::Ref<engine::ui::RectTransform> _rect;  // looked up once: the row moves every frame
  engine::Subscription _tilePress, _edge;
};

// An invisible control at a page's edge: controller navigation that lands on it turns the page.
class SelectableSwiper : public engine::ui::Selectable {
 public:
  static inline engine::Event<int> OnSelected;
  int direction = 1;  // the pager's change: -1 the next page, 1 the previous one
  void OnSelect(engine::ui::BaseEventData& eventData) override;
  // Another push sideways while the focus still waits here (the page not yet turned) is another step.
  void OnMove(engine::ui::AxisEventData& eventData) override;
};
