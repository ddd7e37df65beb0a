#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"
#include "level/LevelInfo.h"

namespace engine::ui {
class RectTransform;
}
class WorldButtonSpawner;

// The row of world pages: dragged sideways (a vertical drag goes to the current level column),
// flung at most one page from where it was heading, stepped by the arrows, and sent to a level.
class SwipeWorlds : public engine::ui::UIBehaviour,
                    public engine::ui::IInitializePotentialDragHandler,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler {
 public:
  enum class State { relaxed = 0, dragging = 1, inMotion = 2 };
  static constexpr float SWIPE_SOUND_DISTANCE = 0.1f;
  static constexpr float CHANGE_SCREEN_FLING = 100;
  static constexpr float SWIPE_TO_TIME = 0.2f;

  static inline engine::Event<State> OnChangeState;
  static inline engine::Event<> OnSwipeTo;

  float speedFactor = 300;
  int startPosition = 1;
  engine::Ref<engine::ui::RectTransform> wideScreenToggle;  // the visible area: one page wide
  engine::Ref<WorldButtonSpawner> worldButtonSpawner;       // the pages, for SwipeTo

  int positionIndex() const { return _positionIndex; }
  int positionCount() const { return _positionCount; }
  State state() const { return _state; }
  float pageWidth() const { return _xIntervals; }
  engine::Vector2 targetPosition() const { return _targetPosition; }
  float deltax() const { return _deltax; }

  void SwipeTo(LevelInfo level, bool doInstantWorld, bool doInstantLevel);
  // A fling of direction × 100 units: -1 goes to the next page, +1 to the previous one.
  void ChangeScreen(int direction);
  void SetState(State state);

  void OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Sequence SwipeToCr(LevelInfo level, bool doInstantWorld, bool doInstantLevel);
  void UpdateWidth();
  float WorldScale() const;
  engine::ui::RectTransform* rt() const;

  int _positionIndex = 0;
  int _positionCount = 0;
  State _state = State::relaxed;
  engine::Vector2 _targetPosition;
  float _beginDragPosition = 0;
  float _deltax = 0;
  float _xIntervals = 1080;
  engine::Vector2 _initiatePotentialDragPosition;
  bool _isVerticalSwipe = false;
  engine::Tween _swipeTween;
};
