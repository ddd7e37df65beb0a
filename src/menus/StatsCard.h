#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "play/WorldProgress.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

// One fully completed world on the statistics page: its gems and challenges against what the
// world holds, its total time, real time and shots, and the super gem once it has earned two
// per level. Redrawn when the language changes; a tap makes the world's picture jump.
class StatsCard : public engine::Behaviour {
 public:
  static constexpr float WIDTH = 860;
  static constexpr float HEIGHT = 560;
  static constexpr int GEMS_PER_LEVEL = 6;  // three in each of the two records
  static constexpr int SUPER_GEMS_PER_LEVEL = 2;

  engine::SpritePtr superGemSprite;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::ui::Text> timeText;
  engine::Ref<engine::ui::Text> realtimeText;
  engine::Ref<engine::ui::Text> jumpText;
  engine::Ref<engine::ui::Text> gemsText;
  engine::Ref<engine::ui::Text> challengeText;
  engine::Ref<engine::ui::Image> organImage;
  engine::Ref<engine::GameObject> challengeArea;
  engine::Ref<engine::ui::Image> gemImage;

  const WorldProgress& worldProgress() const { return _worldProgress; }

  void Init(const WorldProgress& worldProgress);
  void Redraw();
  void Click();

  // A card under parent (not yet initialised).
  static StatsCard* Create(engine::ui::RectTransform* parent);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  WorldProgress _worldProgress;
  engine::Subscription _onLocalize;
  engine::Ref<engine::ui::Button> _button;
  engine::EventToken _clickToken = 0;
  engine::Tween _punch;
};
