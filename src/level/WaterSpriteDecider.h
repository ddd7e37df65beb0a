#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Sprite.h"
#include "level/BlockEventHook.h"

namespace engine {
class SpriteRenderer;
}
class SBlock;

// Records which sides of a water tile have water beside them. It chooses no sprite: a water tile
// keeps its template's look.
class WaterSpriteDecider : public engine::Behaviour {
 public:
  // Template values.
  engine::LayerMask checkLayer;
  float checkLengthSides = 1;
  engine::SpritePtr regularSprite, cornerSprite, uSprite, singleSprite;
  engine::Ref<engine::SpriteRenderer> fullSpriteRenderer;

  bool up() const { return _up; }
  bool right() const { return _right; }
  bool down() const { return _down; }
  bool left() const { return _left; }

  void Awake() override;

 private:
  void HandleReadyLate();

  bool _up = false, _right = false, _down = false, _left = false;
  SBlock* _sBlock = nullptr;
  BlockEventHook _onReadyLate;
};
