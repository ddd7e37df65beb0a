/*
 * When the parent block raises OnSectionReadyLate, eight point tests look for neighbours, and
 * their results choose a corner or regular sprite for each quarter. SetFull then shows either the
 * four quarters or the single full sprite. An open side may also get a decoration from the pool,
 * which OnDisable gives back. Awake does the subscribing, so without an SBlock among the parents
 * no test is run.
 */
#include "level/FourSlice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/Prefab.h"
#include "level/SBlock.h"
#include "level/SimplePool.h"

namespace {
bool Occupied(engine::Vector2 point, engine::LayerMask mask) {
  return engine::Physics2D::OverlapPoint(point, mask) != nullptr;
}

void Show(const engine::Ref<engine::SpriteRenderer>& ref, bool on) {
  if (engine::SpriteRenderer* r = ref.Get()) r->SetEnabled(on);
}

void SetSprite(const engine::Ref<engine::SpriteRenderer>& ref, const engine::SpritePtr& sprite) {
  if (engine::SpriteRenderer* r = ref.Get()) r->sprite = sprite;
}
}  // namespace

void FourSlice::Awake() {
  _sBlock = GetComponentInParent<SBlock>();
  if (_sBlock) _onReadyLate = BlockEventHook(*_sBlock, _sBlock->OnSectionReadyLate, [this] { HandleReadyLate(); });
}

void FourSlice::HandleReadyLate() {
  engine::Vector2 at = transform().position();
  engine::Vector2 up = transform().up(), right = transform().right();
  // checkLengthSides scales only the four side tests. The corner tests below go one unit along
  // both axes whatever its value.
  _up = Occupied(at + up * checkLengthSides, checkLayer);
  _right = Occupied(at + right * checkLengthSides, checkLayer);
  _down = Occupied(at - up * checkLengthSides, checkLayer);
  _left = Occupied(at - right * checkLengthSides, checkLayer);
  _UR = Occupied(at + up + right, checkLayer);
  _LR = Occupied(at - up + right, checkLayer);
  _LL = Occupied(at - up - right, checkLayer);
  _UL = Occupied(at + up - right, checkLayer);

  // With neighbours only to the left, roundUR and roundLR hold and the two left quarters stay
  // regular. One rounded quarter is enough to keep the full sprite hidden.
  bool roundUR = !_right && !_up && !_UR;
  bool roundLR = !_right && !_down && !_LR;
  bool roundLL = !_left && !_down && !_LL;
  bool roundUL = !_left && !_up && !_UL;
  SetSprite(upperRightSpriteRenderer, roundUR ? cornerSprite : regularSprite);
  SetSprite(lowerRightSpriteRenderer, roundLR ? cornerSprite : regularSprite);
  SetSprite(lowerLeftSpriteRenderer, roundLL ? cornerSprite : regularSprite);
  SetSprite(upperLeftSpriteRenderer, roundUL ? cornerSprite : regularSprite);
  SetFull(!roundUR && !roundLR && !roundLL && !roundUL);

  // A decoration still held from an earlier run is kept, so the object has at most one. In the
  // chain below a side is tried only when the sides before it were closed or drew too high.
  if (!decoPrefab || _deco) return;
  // Each side draws its own number, and only when it is open.
  if (!_up && engine::Random::value() < DECO_CHANCE) SpawnDeco(at + up, engine::Vector2::up());
  else if (!_down && engine::Random::value() < DECO_CHANCE) SpawnDeco(at - up, -up);
  else if (!_right && engine::Random::value() < DECO_CHANCE) SpawnDeco(at + right, right);
  else if (!_left && engine::Random::value() < DECO_CHANCE) SpawnDeco(at - right, -right);
}

void FourSlice::SpawnDeco(engine::Vector2 at, engine::Vector2 up) {
  engine::GameObject* deco = SimplePool::Spawn(*decoPrefab, engine::Vector3{at.x, at.y, 0}, 0);
  deco->transform().SetUp(up);
  _deco = deco;
}

void FourSlice::SetFull(bool isFullTile) {
  Show(upperRightSpriteRenderer, !isFullTile);
  Show(lowerRightSpriteRenderer, !isFullTile);
  Show(lowerLeftSpriteRenderer, !isFullTile);
  Show(upperLeftSpriteRenderer, !isFullTile);
  Show(fullSpriteRenderer, isFullTile);
}

void FourSlice::OnDisable() {
  // An object already on its way to destruction must not go back to the pool, where a later spawn
  // could pick it up.
  if (engine::GameObject* deco = _deco.Get(); deco && !deco->isDestroyPending()) SimplePool::Despawn(deco);
  _deco.Reset();
}
