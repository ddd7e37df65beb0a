#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "level/LevelInfo.h"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

// The console maker's bonus level on the level selection: there only while its switch is on,
// opened by 16 won levels of world 1. A locked one wiggles its lock when clicked.
class SonyLevelButton : public engine::Behaviour, public engine::ui::IPointerClickHandler {
 public:
  static constexpr int LEVELS_TO_UNLOCK = 16;
  static constexpr float LOCK_WIGGLE_DEGREES = 30;
  static constexpr float LOCK_WIGGLE_TIME = 0.5f;
  static constexpr LevelInfo LEVEL{11, 0};

  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Image> heartImage, lockImage;

  bool isUnlocked() const;
  // Whether the build carries the level it leads to.
  static bool HasLevel();
  void Refresh();
  void Click();

  void OnPointerClick(engine::ui::PointerEventData& eventData) override;
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  engine::Tween _wiggle;
};
