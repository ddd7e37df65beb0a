#include "menus/ScrollWheelSwiper.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "menus/ScrollWheelTile.h"
#include "menus/SwipeMenus.h"
#include "platform/Audio.h"

using namespace engine;
using namespace engine::ui;

namespace {
float Fold(float degrees) {
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180) a += 360;
  if (a > 180) a -= 360;
  return a;
}
}  // namespace

void ScrollWheelSwiper::Awake() {
  RequireRectTransform();
  _velocities.reserve(SPEEDS_KEPT + 1);  // no allocation while dragging
}

void ScrollWheelSwiper::OnEnable() {
  _tilePress = Subscription(ScrollWheelTile::OnPress, [this](int) { _tilePressed = true; });
}

void ScrollWheelSwiper::OnDisable() {
  _tilePress.Reset();
  _state = State::relaxed;
  _letGoVelocity = 0;
  _pressed = false;
  if (_holding)
    if (SwipeMenus* pager = swipeMenus.Get()) pager->ReleaseHold();
  _holding = false;
}

int ScrollWheelSwiper::TileCount() const {
  ScrollWheelTilePlacer* placer = tilePlacer.Get();
  return placer ? static_cast<int>(placer->tiles().size()) : 0;
}

float ScrollWheelSwiper::AngleOfTile(int index) const {
  ScrollWheelTilePlacer* placer = tilePlacer.Get();
  return placer ? Fold(_wheelAngle - static_cast<float>(index) * placer->angleBetween) : 0;
}

int ScrollWheelSwiper::NearestTile() const {
  ScrollWheelTilePlacer* placer = tilePlacer.Get();
  int count = TileCount();
  if (!placer || count == 0 || placer->angleBetween <= 0) return -1;
  return std::clamp(static_cast<int>(std::lround(_wheelAngle / placer->angleBetween)), 0, count - 1);
}

float ScrollWheelSwiper::NearestTileAngle() const {
  int i = NearestTile();
  return i < 0 ? 0 : AngleOfTile(i);
}

float ScrollWheelSwiper::CanvasScale() const {
  Canvas* c = rectTransform() ? rectTransform()->canvas() : nullptr;
  float s = c ? c->rootCanvas()->scaleFactor : 1;
  return s > 0 ? s : 1;
}

void ScrollWheelSwiper::Turn(float degrees) {
  ScrollWheelTilePlacer* placer = tilePlacer.Get();
  SwipeMenus* pager = swipeMenus.Get();
  if (!placer || !pager || placer->angleBetween <= 0) return;
  float half = placer->angleBetween / 2;
  float last = static_cast<float>(std::max(TileCount() - 1, 0)) * placer->angleBetween;
  _wheelAngle = std::clamp(_wheelAngle + degrees, -half, last + half);
  pager->HoldAt(-_wheelAngle / placer->angleBetween);
  _holding = true;
}

void ScrollWheelSwiper::ActivateNearest() {
  ScrollWheelTilePlacer* placer = tilePlacer.Get();
  ScrollWheelTile* current = ScrollWheelTile::current();
  int i = NearestTile();
  // The tiles pick the current one as the pages pass; only once that is the tile the wheel rests
  // on does its page come alive.
  if (placer && current && i >= 0 && placer->tiles()[static_cast<size_t>(i)].Get() == current) current->Activate(true);
}

void ScrollWheelSwiper::Relax() {
  _state = State::relaxed;
  _letGoVelocity = 0;
  _keyTarget = -1;
  ActivateNearest();
  // The pager closes the last fraction of a page and takes the pages back.
  ScrollWheelTilePlacer* placer = tilePlacer.Get();
  SwipeMenus* pager = swipeMenus.Get();
  int i = NearestTile();
  if (placer && pager && i >= 0)
    if (ScrollWheelTile* tile = placer->tiles()[static_cast<size_t>(i)].Get()) pager->HandleTilePress(tile->placement());
  _holding = false;
}

void ScrollWheelSwiper::Step(float dt) {
  ScrollWheelTilePlacer* placer = tilePlacer.Get();
  if (!placer || placer->angleBetween <= 0) return;
  float half = placer->angleBetween / 2;
  _letGoVelocity += NearestTileAngle() * forceTowardsTiles / half * dt;
  // As a share per 60th of a second, so that the wheel spins alike at any frame rate.
  _letGoVelocity *= std::pow(drag, dt * 60);
  Turn(-_letGoVelocity * dt);
  float speed = std::abs(_letGoVelocity);
  float angle = std::abs(NearestTileAngle());
  if (speed < activateThresholdSpeed && angle < activateThresholdAngle) ActivateNearest();
  if (speed < relaxThresholdSpeed && angle < relaxThresholdAngle) Relax();
}

void ScrollWheelSwiper::Update() {
  ScrollWheelTilePlacer* placer = tilePlacer.Get();
  SwipeMenus* pager = swipeMenus.Get();
  if (!placer || !pager) return;
  // A tile press, a controller step or a press on the pages took the pages back.
  if (_holding && !pager->isHeldByWheel()) {
    _holding = false;
    _state = State::relaxed;
    _letGoVelocity = 0;
    _keyTarget = -1;
    _wakePending = true;
  }
  if (!_holding) _wheelAngle = -pager->transitionPosition() * placer->angleBetween;
  bool tilePressed = std::exchange(_tilePressed, false);
  float dt = Time::unscaledDeltaTime;
  if (_state == State::dragging && dt > 0) {
    _velocities.push_back(speedFactor * _frameDelta / dt);
    if (_velocities.size() > SPEEDS_KEPT) _velocities.erase(_velocities.begin());
    _frameDelta = 0;
  }
  if (_pressed && Input::GetMouseButtonUp(0)) {
    _pressed = false;
    // A press that stopped the wheel between tiles lets it settle, unless it was a tile's click.
    if (_state == State::relaxed && _holding && !tilePressed) _state = State::inMotion;
  }
  if (_state == State::inMotion && dt > 0) Step(dt);
  // Taken back while a drag had put the page to sleep: the page wakes once the pages rest (a
  // tile that was current already is not made current again, so nothing else would wake it).
  if (_wakePending && !_holding && pager->state() == SwipeMenus::State::relaxed) {
    _wakePending = false;
    ActivateNearest();
  }
}

bool ScrollWheelSwiper::HandleArrow(int direction) {
  ScrollWheelTilePlacer* placer = tilePlacer.Get();
  if (!placer || !ScrollWheelTile::current() || placer->angleBetween <= 0 || direction == 0) return false;
  if (!_holding && swipeMenus.Get()) _wheelAngle = -swipeMenus->transitionPosition() * placer->angleBetween;
  int step = direction > 0 ? -1 : 1;  // +1: towards the next tile
  int i = NearestTile();
  int count = TileCount();
  // Still on the way to the tile the last arrow chose: this one goes a tile beyond it.
  bool again = _state == State::inMotion && _keyTarget == i + step;
  int target = again ? i + 2 * step : i + step;
  if (target < 0 || target >= count) {
    if (!again) return false;
    return true;  // already heading for the last tile
  }
  float n = NearestTileAngle() / (placer->angleBetween / 2);
  Turn(static_cast<float>(step) * n);
  _letGoVelocity = -static_cast<float>(step) * (again ? speedForDoubleSwitch : speedForSwitch);
  _state = State::inMotion;
  _keyTarget = target;
  Audio::Event("ui_swipe_belly");
  return true;
}

void ScrollWheelSwiper::OnInitializePotentialDrag(PointerEventData& eventData) {
  if (!ScrollWheelTile::current()) return;
  _initiatePotentialDragPosition = eventData.position;
  _pressed = true;
  // A press catches the spinning wheel where it is.
  _letGoVelocity = 0;
  if (_state == State::inMotion) _state = State::relaxed;
}

void ScrollWheelSwiper::OnBeginDrag(PointerEventData& eventData) {
  ScrollWheelTile* current = ScrollWheelTile::current();
  if (!current) return;
  if (!_holding && swipeMenus.Get() && tilePlacer.Get())
    _wheelAngle = -swipeMenus->transitionPosition() * tilePlacer->angleBetween;
  _state = State::dragging;
  _beginDragPosition = eventData.position.x;
  _velocities.clear();
  _frameDelta = 0;
  _letGoVelocity = 0;
  _keyTarget = -1;
  current->Activate(false);
  // The pointer moved a little before the drag was told apart from a click: the wheel catches up.
  float before = (eventData.position.x - eventData.delta.x - eventData.pressPosition.x) / CanvasScale();
  Turn(-speedFactor * before);
}

void ScrollWheelSwiper::OnDrag(PointerEventData& eventData) {
  if (_state != State::dragging) return;
  float dx = eventData.delta.x / CanvasScale();
  _frameDelta += dx;
  Turn(-speedFactor * dx);
}

void ScrollWheelSwiper::OnEndDrag(PointerEventData&) {
  if (_state != State::dragging) return;
  _letGoVelocity = _velocities.empty()
                       ? 0
                       : std::accumulate(_velocities.begin(), _velocities.end(), 0.0f) / static_cast<float>(_velocities.size());
  _state = State::inMotion;
}
