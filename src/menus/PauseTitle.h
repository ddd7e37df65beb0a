#pragma once
#include "engine/core/Behaviour.h"

// The pause panel's title: which level is paused, in the player's language.
class PauseTitle : public engine::Behaviour {
 public:
  static constexpr const char* TERM = "Pause/LevelTitle";
  static constexpr const char* SETTINGS_TERM = "Settings/Title";

  void OnEnable() override;
};
