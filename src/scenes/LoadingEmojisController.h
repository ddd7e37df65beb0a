#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "level/LevelInfo.h"

namespace engine::ui {
class Canvas;
class Image;
}  // namespace engine::ui

// Two speech bubbles with the emojis of the level just played, popping up while the next level is
// built behind the closed iris. The level's sequences come from the emoji hooks. Unscaled time.
class LoadingEmojisController : public engine::Behaviour {
 public:
  static constexpr float POP_TIME = 0.3f;
  static constexpr float SECOND_DELAY = 0.2f;

  engine::Ease inEase = engine::Ease::OutBack;
  engine::Ease outEase = engine::Ease::InBack;
  engine::Ref<engine::ui::Image> bubble1Image;
  engine::Ref<engine::ui::Image> bubble2Image;
  engine::Ref<engine::ui::Image> emoji1Image;
  engine::Ref<engine::ui::Image> emoji2Image;
  engine::Ref<engine::ui::Canvas> canvas;

  void Activate(int worldNum, int levelNum);
  void Activate(LevelInfo level) { Activate(level.worldNum, level.levelNum); }
  void Deactivate();

  void Awake() override;
  void OnDestroy() override;

 private:
  void KillTweens();
  engine::Tween _bubble1, _bubble2;
};
