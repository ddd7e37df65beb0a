#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
}
class SwipeMenus;

// A tint over the menu's backdrop that deepens as the pager leaves the start page.
class MenuOverlay : public engine::Behaviour {
 public:
  engine::Color overlayColor = engine::Color::FromRGB(0x2E3A59, 0.18f);
  engine::Color clearColor = engine::Color::FromRGB(0x2E3A59, 0);
  engine::Ref<SwipeMenus> swipeMenus;
  engine::Ref<engine::ui::Image> image;
  void Update() override;
};

// A gentle endless pulse of its scale, in game time.
class PlayArrowPulse : public engine::Behaviour {
 public:
  float pulseFreq = 0.8f;
  float pulseAmp = 0.1f;
  void Update() override;
};

// Pops in when enabled: scale 0 to 1 after a moment.
class WorldImage : public engine::Behaviour {
 public:
  static constexpr float DELAY = 0.2f, TIME = 0.3f;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Tween _pop;
};
