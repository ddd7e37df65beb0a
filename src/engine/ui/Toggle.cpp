/*
 * Clicks, submits and the setters all go through Set, which stores the state, lets the group
 * refuse or spread it, updates the graphic and then raises the event. The group holds raw
 * pointers, so a toggle registers while enabled and leaves on disable, destroy or a change of
 * group.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(*this);
  _group = group;
  // A disabled toggle joins later, in OnEnable.
  if (!group || !isActiveAndEnabled()) return;
  group->RegisterToggle(*this);
  if (_isOn) group->NotifyToggleOn(*this);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = _group.Get()) g->RegisterToggle(*this);
  PlayEffect(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(*this);
  Selectable::OnDisable();
}

void Toggle::OnDestroy() {
  if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(*this);
  Selectable::OnDestroy();
}

void Toggle::Set(bool value, bool sendCallback) {
  if (_isOn == value) return;
  bool was = _isOn;
  // Stored before the group is involved: AnyTogglesOn reads it, and the others can go off only
  // because this one already counts as on.
  _isOn = value;
  ToggleGroup* g = _group.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // The last one on in a group that must keep one stays on.
    if (_isOn || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      _isOn = true;
      g->NotifyToggleOn(*this, sendCallback);
    }
  }
  PlayEffect(toggleTransition == ToggleTransition::none);
  // A refused switch-off goes true, false, true, so it raises nothing.
  if (sendCallback && _isOn != was) onValueChanged.Raise(_isOn);
}

void Toggle::InternalToggle() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!_isOn);
}

void Toggle::PlayEffect(bool instant) {
  if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(_isOn ? 1.0f : 0.0f, instant ? 0.0f : FADE_DURATION, true);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

}  // namespace engine::ui
