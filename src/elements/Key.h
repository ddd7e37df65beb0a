#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/BlockEventHook.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine
class KeyBlock;
class SBlock;

// A key. All keys of a level act as one: the bubble touching any of them uses them all and opens
// every lock. A key on a solid block is used when the bubble sticks to it or bumps into it while
// running along the floor; the key template is a trigger, so there the bubble passing through it
// is the touch. Keys and locks are fresh again whenever the section is ready or reset and
// whenever the bubble spawns.
class Key : public engine::Behaviour {
 public:
  // Template values.
  float particleFreq = 0;  // seconds between sparkles
  engine::Color particleColor;
  float emissionDiameter = 0;
  engine::Color disabledColor;
  engine::Ref<engine::SpriteRenderer> childRenderer;  // the glyph
  std::vector<engine::Ref<engine::Component>> componentsToDisable;

  // Uses every key and opens every lock.
  void DisappearAll();
  // Uses this key only.
  void Disappear();
  // Makes this key fresh and closes every lock.
  void Reappear();

  bool isDisappeared() const { return _isDisappeared; }
  size_t lockCount() const { return _objectsToDisable.size(); }
  size_t keyCount() const { return _allKeys.size(); }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void GetObjects();
  void HandleSectionReady();
  void HandleSectionReset();
  void HandleAttach(bool didAttach);

  engine::Ref<SBlock> _sBlock;
  std::vector<engine::Ref<KeyBlock>> _objectsToDisable;
  std::vector<engine::Ref<Key>> _allKeys;
  bool _isDisappeared = false;
  engine::Color _originalColor;
  float _particleTimer = 0;
  BlockEventHook _onReady, _onReset, _onAttach, _onKiss;
  engine::Subscription _onSpawn;  // from creation, like the block's events
};
