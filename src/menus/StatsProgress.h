#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Image;
class LocalizedText;
}  // namespace engine::ui

// The whole game's share done: a bar filled to it and its percentage (a parameter of the
// localized text), refreshed on enabling, whenever the save slot changes and whenever the main
// menu is shown again.
class StatsProgress : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Image> statsImage;
  engine::Ref<engine::ui::LocalizedText> localize;

  void UpdateFill();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _onMenuVisible;
  engine::Subscription _onChangeSaveFile;
};
