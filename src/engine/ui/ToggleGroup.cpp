/*
 * Holds raw pointers to toggles in registration order, without duplicates. Turning one on reaches
 * NotifyToggleOn, which sends the others through Toggle::Set(false). Set in turn asks AnyTogglesOn
 * before the last one may go off.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine::ui {

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  if (std::find(_toggles.begin(), _toggles.end(), &toggle) == _toggles.end()) _toggles.push_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) { std::erase(_toggles, &toggle); }

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Callbacks run by Set may register or unregister toggles, so the loop walks a copy.
  auto copy = _toggles;
  for (Toggle* t : copy) {
    if (t == &toggle) continue;
    t->Set(false, sendCallback);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(_toggles.begin(), _toggles.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : _toggles)
    if (t->isOn()) on.push_back(t);
  return on;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool keep = allowSwitchOff;
  // Lifted during the loop, as Toggle::Set would otherwise keep the last one on.
  allowSwitchOff = true;
  auto copy = _toggles;
  for (Toggle* t : copy) t->Set(false, sendCallback);
  allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
  if (_toggles.empty()) return;
  auto on = ActiveToggles();
  if (!allowSwitchOff && on.empty()) {
    _toggles.front()->SetIsOn(true);
    return;
  }
  // With several on, the earliest registered stays on.
  if (on.size() > 1) NotifyToggleOn(*on.front());
}

void ToggleGroup::OnDestroy() { _toggles.clear(); }

}  // namespace engine::ui
