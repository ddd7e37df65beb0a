/*
 * Ties the keys and locks found in the loaded scenes into one switch. Each Key keeps its own lists
 * of both, filled by GetObjects, and a trigger touch, an attach or a kiss leads to DisappearAll,
 * which walks the two lists. Section and spawn events lead back through Reappear, which restores
 * this key alone but every lock it has listed. _isDisappeared stops a second use and silences the
 * sparkles.
 */
#include "elements/Key.h"

#include "bubble/Bubble.h"
#include "effects/KeyParticles.h"
#include "elements/ElementColors.h"
#include "elements/KeyBlock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "level/SBlock.h"
#include "platform/Audio.h"

void Key::Awake() {
  _sBlock = GetComponent<SBlock>();
  if (SBlock* block = _sBlock.Get()) {
    _onReady = BlockEventHook(*block, block->OnSectionReady, [this] { HandleSectionReady(); });
    _onReset = BlockEventHook(*block, block->OnSectionReset, [this] { HandleSectionReset(); });
    _onAttach = BlockEventHook(*block, block->OnBubbleAttach, [this](bool didAttach) { HandleAttach(didAttach); });
    _onKiss = BlockEventHook(*block, block->OnBubbleKiss, [this] { DisappearAll(); });
  }
  _onSpawn = engine::Subscription(Bubble::OnSpawn, [this] { Reappear(); });
  // Gives Reappear a colour to restore if the bubble spawns before the section is ready;
  // HandleSectionReady replaces it.
  if (engine::SpriteRenderer* glyph = childRenderer.Get()) _originalColor = glyph->color;
  GetObjects();
  // Starting at a random share of the interval keeps several keys from sparkling in step.
  _particleTimer = engine::Random::value() * particleFreq;
}

void Key::OnDestroy() {
  _onReady.Reset();
  _onReset.Reset();
  _onAttach.Reset();
  _onKiss.Reset();
  _onSpawn.Reset();
}

void Key::GetObjects() {
  // Runs again at every section ready and reset, so without clearing the lists would fill with
  // duplicates.
  _objectsToDisable.clear();
  _allKeys.clear();
  for (engine::Scene* scene : engine::SceneManager::loadedScenes())
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      for (KeyBlock* lock : root->GetComponentsInChildren<KeyBlock>()) _objectsToDisable.emplace_back(lock);
      for (Key* key : root->GetComponentsInChildren<Key>()) _allKeys.emplace_back(key);
    }
}

void Key::HandleSectionReady() {
  Reappear();
  GetObjects();
  if (engine::SpriteRenderer* glyph = childRenderer.Get()) {
    // Must follow Reappear, which has just put the old colour back. Storing the new one makes
    // later calls restore it instead.
    glyph->color = ElementColors::Lock();
    _originalColor = glyph->color;
  }
}

void Key::HandleSectionReset() {
  Reappear();
  GetObjects();
}

void Key::HandleAttach(bool didAttach) {
  if (didAttach) DisappearAll();
}

void Key::DisappearAll() {
  if (_isDisappeared) return;
  if (KeyParticles* sparkles = KeyParticles::instance) sparkles->Clear();
  // This key gets no call of its own: it is marked used through its entry in the list, like the
  // others.
  for (const auto& k : _allKeys)
    if (Key* key = k.Get()) key->Disappear();
  for (const auto& l : _objectsToDisable)
    if (KeyBlock* lock = l.Get()) lock->Disappear();
}

void Key::Disappear() {
  _isDisappeared = true;
  if (engine::SpriteRenderer* glyph = childRenderer.Get()) glyph->color = disabledColor;
  for (const auto& c : componentsToDisable)
    if (engine::Component* component = c.Get()) component->SetEnabled(false);
  Audio::Event("gate_unlock");
}

void Key::Reappear() {
  for (const auto& l : _objectsToDisable)
    if (KeyBlock* lock = l.Get()) lock->Appear();
  for (const auto& c : componentsToDisable)
    if (engine::Component* component = c.Get()) component->SetEnabled(true);
  if (engine::SpriteRenderer* glyph = childRenderer.Get()) glyph->color = _originalColor;
  _isDisappeared = false;
}

void Key::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.tag() == "Bubble") DisappearAll();
}

void Key::Update() {
  if (_isDisappeared) return;
  _particleTimer += engine::Time::deltaTime;
  if (_particleTimer <= particleFreq) return;
  if (KeyParticles* sparkles = KeyParticles::instance) {
    engine::Vector2 at = transform().position();
    sparkles->Emit(1, at + engine::Random::insideUnitCircle() * emissionDiameter, particleColor);
  }
  _particleTimer = 0;
}
