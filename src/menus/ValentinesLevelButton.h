#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "level/LevelInfo.h"

namespace engine::ui {
class Button;
class Image;
}

// The heart on the level selection that leads to the Valentine's levels. There only while that
// feature is switched on; opened by finishing world 1 (or in a developer build).
class ValentinesLevelButton : public engine::Behaviour {
 public:
  static constexpr int LEVELS_TO_UNLOCK = 16;  // more than 15 levels of world 1
  static constexpr LevelInfo FIRST_LEVEL{10, 0};

  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Image> heartImage, lockImage;

  bool isUnlocked() const;
  void Refresh();
  void Click();

  void Awake() override;
  void OnEnable() override;
};
