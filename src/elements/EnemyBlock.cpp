/*
 * Shows theEnemy only when the level is played as a challenge, checking once in Awake and again on
 * each section reset and realign of the parent block.
 */
#include "elements/EnemyBlock.h"

#include "engine/core/GameObject.h"
#include "level/SBlock.h"
#include "play/CurrentLevel.h"

void EnemyBlock::Awake() {
  _sBlock = GetComponentInParent<SBlock>();
  if (_sBlock) {
    _onReset = BlockEventHook(*_sBlock, _sBlock->OnSectionReset, [this] { UpdateVisible(); });
    _onRealign = BlockEventHook(*_sBlock, _sBlock->OnSectionRealign, [this] { UpdateVisible(); });
  }
  UpdateVisible();
}

void EnemyBlock::UpdateVisible() {
  if (engine::GameObject* ghost = theEnemy.Get()) ghost->SetActive(CurrentLevel::playType == PlayType::challenge);
}
