/*
 * Moves a component through its life cycle. Activate runs Awake once, marks the component live,
 * calls OnEnable and queues it for Start; Deactivate ends the live state, and a later activation
 * skips Awake.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return _gameObject->transform(); }

void Component::Attach(GameObject* owner, unsigned hooks) {
  _gameObject = owner;
  _hooks = hooks;
  if (_name.empty()) _name = owner->name();
}

bool Component::isDestroyPending() const { return _destroyPending || _gameObject->isDestroyPending(); }

void Component::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  if (value) Activate();
  else Deactivate();
}

void Component::Activate() {
  if (_live || _destroyPending || !_enabled || !_gameObject->activeInHierarchy()) return;
  if (!_awoken) {
    // Set before the call, so an Activate re-entered from Awake cannot run Awake twice.
    _awoken = true;
    Awake();
    // Awake may have switched us or our object off again.
    if (_live || _destroyPending || !_enabled || !_gameObject->activeInHierarchy()) return;
  }
  _live = true;
  OnLiveChanged();
  OnEnable();
  if (!_started) World::Get().QueueStart(this);
}

void Component::Deactivate() {
  if (!_live) return;
  _live = false;
  OnLiveChanged();
  OnDisable();
}

void Component::RunStart() {
  // If switched off while queued, _started stays false and the next Activate queues it again.
  if (_started || !_live || isDestroyPending()) return;
  _started = true;
  Start();
}

}  // namespace engine
