#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "level/BlockEventHook.h"

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine
class SBlock;

// A collectible, numbered 0, 1, 2 in the blueprint's tile order. Gems are in play only outside the
// story; one taken in an earlier run is drawn in the collected look and can be taken again.
class Gem : public engine::Behaviour {
 public:
  static constexpr int BURST_COUNT = 10;
  static constexpr float PULSE_SCALE = 1.08f;  // the shown gem breathes
  static constexpr float PULSE_TIME = 0.7f;

  static inline engine::Event<int> OnPickup;  // the gem's id

  // Template values.
  engine::Color collectedColor;
  float collectedScale = 1;
  engine::Color particleColor;
  engine::Ref<engine::GameObject> theGem;
  std::vector<engine::Ref<engine::SpriteRenderer>> renderersToColor;

  int myId() const { return _myId; }
  bool hasBeenPickedUp() const { return _hasBeenPickedUp; }
  static int idGenerator() { return _idGenerator; }

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  void HandleRealignEarly() { _idGenerator = 0; }
  void HandleRealign();
  void RefreshLook();
  void Tint(engine::Color color);

  static inline int _idGenerator = 0;

  engine::Ref<SBlock> _sBlock;
  int _myId = 0;
  bool _hasBeenPickedUp = false;
  BlockEventHook _onRealignEarly, _onRealign, _onReset;
};
