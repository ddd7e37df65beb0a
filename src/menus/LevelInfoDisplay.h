#pragma once
#include <array>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "level/BlueprintToSpriteOptionsSO.h"

namespace engine {
class GameObject;
class InputPlayer;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
class Toggle;
}  // namespace engine::ui
class LevelButton;

// The panel of the selected level: its thumbnail and number, its best time, real time, jumps and
// gems, and the challenge toggle, which also decides the play mode. Its play control clicks the
// selected button. With no level selected (developer mode, a current level on no page, the
// selected button redrawn away) it asks for one and offers no play.
class LevelInfoDisplay : public engine::Behaviour {
 public:
  static constexpr float PANEL_PUNCH = -0.05f;

  BlueprintToSpriteOptionsSO blueprintToSpriteOptions;
  engine::SpritePtr gemNotCaptured, gemCaptured, gemSuperCaptured;
  engine::Ref<engine::ui::Text> levelText, timeText, realTimeText, jumpText, notPlayedText;
  engine::Ref<engine::ui::Image> levelSilhuette, levelBadge;
  std::array<engine::Ref<engine::ui::Image>, 3> gemImages;
  engine::Ref<engine::ui::Toggle> challengeToggle;
  engine::Ref<engine::ui::Button> playButton;  // offered only while a level is selected
  engine::Ref<engine::GameObject> challengeArea, statsArea;

  LevelButton* shownButton() const { return _levelButton.Get(); }
  bool showsNothing() const { return _showsNothing; }

  // Punches the panel and clicks the selected button; nothing when none is selected.
  void Activate();
  void RedrawStats(bool isChallengeMode);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Listen();
  void HandleSelectNew(LevelButton* button);
  void HandleToggle(bool isOn);
  void ShowNothing();

  engine::Ref<LevelButton> _levelButton;
  bool _showsNothing = false;
  engine::InputPlayer* _player = nullptr;
  engine::Subscription _onSelect, _onToggle;
  engine::Tween _punch, _thumbPunch, _textPunch, _statsPunch, _challengePunch;
};
