/*
 * Tracks the controller in use and announces changes through OnControllerChange. A change to an
 * ordinary controller is passed on at once, while a change to the Siri Remote only puts it under
 * watch. Update then polls the watched remote and makes it the active one when a button is used.
 */
#include "platform/AppleTvControllerManager.h"

#include "engine/input/InputMap.h"

bool AppleTvControllerManager::IsSiriRemote(const engine::ControllerPtr& c) {
  // A null controller is not a remote, and both the type and the GUID have to match.
  return c && c->type() == engine::ControllerType::joystick && c->hardwareTypeGuid() == SIRI_REMOTE_GUID;
}

void AppleTvControllerManager::Awake() {
  instance = this;
  _lastActiveController = engine::InputMap::lastActiveController();
}

void AppleTvControllerManager::Start() {
  _changeSubscription = engine::Subscription(engine::InputMap::OnLastActiveControllerChanged,
                                             [this](engine::ControllerPtr c) { HandleLastActiveControllerChanged(c); });
}

void AppleTvControllerManager::HandleLastActiveControllerChanged(const engine::ControllerPtr& c) {
  // The watch is not ended when another controller takes over, so a button on the remote can win
  // the game back later without a new change event.
  if (IsSiriRemote(c)) {
    // Resting a thumb on the remote's surface must not take the game away from the pad.
    keepEyeOnThisSiriRemote = c;
    return;
  }
  _lastActiveController = c;
  OnControllerChange.Raise(c);
}

void AppleTvControllerManager::Update() {
  const engine::ControllerPtr& remote = keepEyeOnThisSiriRemote;
  if (!remote) return;
  // Holding a button keeps this true, so the event is raised in each of those frames, even if the
  // remote is already the last active controller.
  if (remote->GetAnyButton() || remote->GetAnyButtonDown() || remote->GetAnyButtonChanged() || remote->GetAnyButtonUp()) {
    _lastActiveController = remote;
    OnControllerChange.Raise(remote);
  }
}

void AppleTvControllerManager::OnDestroy() {
  // The handler holds this pointer, so the subscription ends before the object does.
  _changeSubscription.Reset();
  if (instance == this) instance = nullptr;
}
