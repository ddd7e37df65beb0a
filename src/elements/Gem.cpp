/*
 * Numbers the gems on a section realign and matches their look to the current level's stats. The
 * early realign event zeroes the shared counter and the later one hands out ids, so every early
 * call must come before the first id is taken. RefreshLook then looks the id up in the stats, and
 * a touch by the bubble raises OnPickup with it.
 */
#include "elements/Gem.h"

#include "effects/ParticleManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "level/SBlock.h"
#include "platform/Audio.h"
#include "platform/HapticsManager.h"
#include "play/CurrentLevel.h"

void Gem::Awake() {
  _sBlock = GetComponent<SBlock>();
  if (SBlock* block = _sBlock.Get()) {
    _onRealignEarly = BlockEventHook(*block, block->OnSectionRealignEarly, [this] { HandleRealignEarly(); });
    _onRealign = BlockEventHook(*block, block->OnSectionRealign, [this] { HandleRealign(); });
    _onReset = BlockEventHook(*block, block->OnSectionReset, [this] { RefreshLook(); });
  }
}

void Gem::OnDestroy() {
  _onRealignEarly.Reset();
  _onRealign.Reset();
  _onReset.Reset();
}

void Gem::HandleRealign() {
  _myId = _idGenerator++;
  RefreshLook();
}

void Gem::Tint(engine::Color color) {
  for (const auto& r : renderersToColor)
    if (engine::SpriteRenderer* renderer = r.Get()) renderer->color = color;
}

void Gem::RefreshLook() {
  engine::GameObject* gem = theGem.Get();
  if (gem) {
    // The pulse loops forever, so the old one is stopped and the scale put back to 1; otherwise
    // each refresh would add another tween to the same transform.
    engine::Tween::Kill(&gem->transform());
    gem->transform().SetLocalScale(1);
  }
  _hasBeenPickedUp = false;
  if (CurrentLevel::playType == PlayType::story) {
    if (gem) gem->SetActive(false);
    return;
  }
  if (gem) gem->SetActive(true);
  const LevelStats& stats = CurrentLevel::currentStats();
  // A gem list of the wrong size or an id outside it also gives the collected look.
  bool notYetTaken = stats.gems.size() == LevelStats::GEM_COUNT && _myId >= 0 &&
                     _myId < static_cast<int>(stats.gems.size()) && !stats.gems[static_cast<size_t>(_myId)];
  if (notYetTaken) {
    Tint(engine::Color::white());
    transform().SetLocalScale(1);
  } else {
    Tint(collectedColor);
    transform().SetLocalScale(collectedScale);
  }
  if (gem)
    engine::Tween::Scale(gem->transform(), PULSE_SCALE, PULSE_TIME)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void Gem::OnTriggerEnter2D(engine::Collider2D& other) {
  if (_hasBeenPickedUp || other.tag() != "Bubble") return;
  // Listeners still see hasBeenPickedUp() as false, since the flag is set at the end.
  OnPickup.Raise(_myId);
  engine::GameObject* gem = theGem.Get();
  if (gem) {
    engine::Tween::Kill(&gem->transform());
    gem->SetActive(false);
  }
  if (ParticleManager::instance) ParticleManager::instance->Emit(BURST_COUNT, transform().position(), particleColor);
  Audio::Event("heart_collect");
  if (HapticsManager::instance) HapticsManager::instance->Haptic(MyHapticTypes::LightImpact);
  _hasBeenPickedUp = true;
}
