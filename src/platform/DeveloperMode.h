#pragma once
#include "engine/core/Event.h"

// Development flags: `mulloop --developer` sets isDevMode for the run.
class DeveloperMode {
 public:
  static inline bool isDevMode = false;
  static inline bool hideUI = false;
  static inline engine::Event<bool> OnHideUI;

  static void HideUI(bool setHide) {
    hideUI = setHide;
    OnHideUI.Raise(hideUI);
  }
};
