#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Sprite.h"
#include "level/BlockEventHook.h"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine
class Prefab;
class SBlock;

// A block drawn as four quarters, each rounded where its two sides and the corner between them are
// open, or as one full sprite when no quarter is rounded; sometimes with one decoration on an open
// side. Neighbours are looked for along the block's own axes, so they turn with it.
class FourSlice : public engine::Behaviour {
 public:
  // Template values.
  engine::LayerMask checkLayer;
  float checkLengthSides = 1;
  engine::SpritePtr cornerSprite, regularSprite;
  engine::Ref<engine::SpriteRenderer> upperRightSpriteRenderer, lowerRightSpriteRenderer, lowerLeftSpriteRenderer,
      upperLeftSpriteRenderer, fullSpriteRenderer;
  const Prefab* decoPrefab = nullptr;
  static constexpr float DECO_CHANCE = 0.1f;

  void SetFull(bool isFullTile);

  // Results of the last test: a neighbour is there.
  bool up() const { return _up; }
  bool right() const { return _right; }
  bool down() const { return _down; }
  bool left() const { return _left; }
  engine::GameObject* deco() const { return _deco.Get(); }

  void Awake() override;
  void OnDisable() override;

 private:
  void HandleReadyLate();
  void SpawnDeco(engine::Vector2 at, engine::Vector2 up);

  bool _up = false, _right = false, _down = false, _left = false;
  bool _UR = false, _LR = false, _LL = false, _UL = false;
  engine::Ref<engine::GameObject> _deco;
  SBlock* _sBlock = nullptr;
  BlockEventHook _onReadyLate;
};
