#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "level/BlockEventHook.h"

namespace engine {
class GameObject;
}
class SBlock;

// The ghost's block: the ghost is in play only when the level is played as a challenge.
class EnemyBlock : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> theEnemy;

  void Awake() override;
  void UpdateVisible();

 private:
  SBlock* _sBlock = nullptr;
  BlockEventHook _onReset, _onRealign;
};
