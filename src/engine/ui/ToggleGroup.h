#pragma once
#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public UIBehaviour {
 public:
  bool allowSwitchOff = false;

  // Turns every other toggle off.
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);
  // With allowSwitchOff off and nothing on, turns the first toggle on.
  void EnsureValidState();
  const std::vector<Toggle*>& toggles() const { return _toggles; }

  void Start() override { EnsureValidState(); }
  void OnDestroy() override;

 private:
  std::vector<Toggle*> _toggles;
};

}  // namespace engine::ui
