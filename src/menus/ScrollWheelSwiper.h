#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

class ScrollWheelTilePlacer;
class SwipeMenus;

// The wheel the menu's tiles ride on. Dragging it turns it under the finger and the pages follow;
// let go, it spins on at the speed the finger had and is pulled round to the nearest tile, where
// it rests and hands the pages back to the pager. An arrow (a page edge reached by the keys or the
// pad) turns it one tile on.
//
// Angles in degrees, counter-clockwise positive. The wheel's angle is the pager's position times
// -angleBetween, so tile i sits on top when the wheel stands at i * angleBetween.
class ScrollWheelSwiper : public engine::ui::UIBehaviour,
                          public engine::ui::IInitializePotentialDragHandler,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler {
 public:
  enum class State { relaxed = 0, dragging = 1, inMotion = 2 };
  static constexpr int SPEEDS_KEPT = 5;

  // The numbers below suit tiles 10 degrees apart: a push of speedForSwitch (degrees per second)
  // carries the wheel over one tile and speedForDoubleSwitch over two, at any frame rate.
  float speedFactor = 0.1f;  // degrees per unit of pointer motion
  float drag = 0.8f;         // share of the speed kept per 60th of a second
  float forceTowardsTiles = 690;
  float relaxThresholdAngle = 0.3f;
  float relaxThresholdSpeed = 3;
  float activateThresholdAngle = 2;
  float activateThresholdSpeed = 20;
  float speedForSwitch = 190;
  float speedForDoubleSwitch = 305;
  engine::Ref<ScrollWheelTilePlacer> tilePlacer;
  engine::Ref<SwipeMenus> swipeMenus;

  State state() const { return _state; }
  float wheelAngle() const { return _wheelAngle; }
  float letGoVelocity() const { return _letGoVelocity; }
  const std::vector<float>& velocities() const { return _velocities; }
  // The tile the wheel is nearest to (and settles on), -1 without tiles.
  int NearestTile() const;
  // The nearest tile's rotation, folded into (-180, 180].
  float NearestTileAngle() const;

  // An arrow towards a neighbour: direction 1 the previous tile, -1 the next one (as the page
  // edges give it). False when there is no tile that way or no tile is current: the pager then
  // nudges the pages.
  bool HandleArrow(int direction);

  void OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) override;
  void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
  void OnDrag(engine::ui::PointerEventData& eventData) override;
  void OnEndDrag(engine::ui::PointerEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  int TileCount() const;
  float AngleOfTile(int index) const;
  // Turns the wheel by `degrees` (kept within half a tile beyond the ends); the pages follow.
  void Turn(float degrees);
  void Step(float dt);
  void ActivateNearest();
  void Relax();
  float CanvasScale() const;

  State _state = State::relaxed;
  float _beginDragPosition = 0;
  engine::Vector2 _initiatePotentialDragPosition;
  std::vector<float> _velocities;
  float _letGoVelocity = 0;  // degrees per second; the wheel turns by minus this

  float _wheelAngle = 0;
  bool _holding = false;    // the pages follow the wheel
  bool _pressed = false;    // a press that began on the wheel is down
  bool _tilePressed = false;
  bool _wakePending = false;
  float _frameDelta = 0;    // pointer motion this frame, in canvas units
  int _keyTarget = -1;      // the tile the last arrow sent the wheel to
  engine::Subscription _tilePress;
};
