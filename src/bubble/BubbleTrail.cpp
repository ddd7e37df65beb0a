#include "bubble/BubbleTrail.h"

#include "bubble/Bubble.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

using engine::Vector2;

void BubbleTrail::Awake() {
  _line = GetComponent<engine::LineRenderer>();
  if (_line) _line->SetPositionCount(3);
}

void BubbleTrail::OnEnable() {
  _onShot = engine::Subscription(Bubble::OnStartShot, [this](Vector2) { ResetTrail(); });
  _onEndAir = engine::Subscription(Bubble::OnEndAir, [this] { ResetTrail(); });
  _onBounce = engine::Subscription(Bubble::OnBounce, [this](BubbleAxis) { ResetTrail(); });
  _onHide = engine::Subscription(Bubble::OnHideAway, [this] { ResetTrail(); });
  _onSpawn = engine::Subscription(Bubble::OnSpawn, [this] { ResetTrail(); });
  _onHitWall = engine::Subscription(Bubble::OnHitWall, [this] { Bend(); });
  _onCorner = engine::Subscription(Bubble::OnCorner, [this] { Bend(); });
  _onAfterMove = engine::Subscription(Bubble::OnAfterMove, [this] { Follow(); });
  ResetTrail();
}

void BubbleTrail::OnDisable() {
  _onShot.Reset();
  _onEndAir.Reset();
  _onBounce.Reset();
  _onHide.Reset();
  _onSpawn.Reset();
  _onHitWall.Reset();
  _onCorner.Reset();
  _onAfterMove.Reset();
}

void BubbleTrail::ResetTrail() {
  _hasBend = false;
  Vector2 p = Bubble::instance ? Bubble::instance->position() : Vector2(transform().position());
  _tail = p;
  _points = {p, p, p};
  Show();
}

void BubbleTrail::Bend() {
  if (!Bubble::instance) return;
  _hasBend = true;
  _bendPosition = Bubble::instance->position() - Bubble::instance->attachNormal() * Bubble::instance->actualRadius();
}

void BubbleTrail::Follow() {
  Bubble* b = Bubble::instance;
  if (!b || b->isHidden()) return;
  Vector2 head = b->position();
  Vector2 target = _hasBend ? _bendPosition : head;
  if ((_tail - target).magnitude() < BEND_DONE) _hasBend = false;
  float k = b->isAttached() ? slideLerpSpeed : lerpSpeed;
  if ((_tail - target).magnitude() > SNAP_DISTANCE || b->isSlippery())
    _tail = target;
  else
    _tail = Vector2::Lerp(_tail, target, k);
  _points = {head, _hasBend ? _bendPosition : (head + _tail) * 0.5f, _tail};
  Show();
}

void BubbleTrail::Show() {
  if (!_line) return;
  for (int i = 0; i < 3; ++i) _line->SetPosition(i, engine::Vector3(_points[i].x, _points[i].y, 0));
}
