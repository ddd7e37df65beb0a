/*
 * Probes the four sides on each late ready event and keeps the answers, which are false until the
 * first one.
 */
#include "level/WaterSpriteDecider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "level/SBlock.h"

void WaterSpriteDecider::Awake() {
  _sBlock = GetComponentInParent<SBlock>();
  if (_sBlock) _onReadyLate = BlockEventHook(*_sBlock, _sBlock->OnSectionReadyLate, [this] { HandleReadyLate(); });
}

void WaterSpriteDecider::HandleReadyLate() {
  engine::Vector2 at = transform().position();
  // Sides follow the tile's own rotation: after a quarter turn counter-clockwise, up() tells of
  // the world's left.
  engine::Vector2 up = transform().up(), right = transform().right();
  auto occupied = [&](engine::Vector2 p) { return engine::Physics2D::OverlapPoint(p, checkLayer) != nullptr; };
  _up = occupied(at + up * checkLengthSides);
  _right = occupied(at + right * checkLengthSides);
  _down = occupied(at - up * checkLengthSides);
  _left = occupied(at - right * checkLengthSides);
}
