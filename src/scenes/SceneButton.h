#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "level/LevelInfo.h"
#include "platform/LevelSlice.h"
#include "play/PlayType.h"
#include "scenes/SceneSO.h"

namespace engine {
class InputPlayer;
}
class SceneBehaviour;
namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

// A button that changes scene: opens gotoScene (or goes goUpSceneHierarchy levels up the tree),
// optionally choosing the level, play type and slice first. Clicked by its button, the escape key,
// controller actions or the system pausing the application, each as configured.
class SceneButton : public engine::Behaviour {
 public:
  static constexpr float PUNCH = -0.1f;
  static constexpr float PUNCH_TIME = 0.2f;
  static constexpr int PUNCH_VIBRATO = 3;

  const SceneSO* gotoScene = nullptr;
  int goUpSceneHierarchy = 0;
  bool doesSetLevel = false;
  LevelInfo levelInfo;
  bool doesSetPlayType = false;
  PlayType playType = PlayType::story;
  bool doesSetLevelSlice = false;
  LevelSlice levelSlice;
  bool doTransition = false;
  std::string triggerAudioEvent;
  bool stopMusic = false;
  bool pauseOnTrigger = false;
  bool triggerOnEscape = false;  // on the player's Back action (Escape, Backspace, pad B by default)
  bool triggerOnEscapeAndroidOnly = false;
  bool triggerOnPause = false;
  std::string triggerOnButton;
  std::string triggerOnButton2;
  engine::Ref<engine::ui::CanvasGroup> canvasGroupDependent;
  const SceneSO* onlyClickableInThisScene = nullptr;
  engine::Ref<engine::ui::Button> dependentOnButtonInteractable;

  void Click();
  // Whether a click would be taken now (the scene, the loader, the cover and the groups allow it).
  // Without onlyClickableInThisScene a button answers only while its own scene is the current one.
  bool AnswersNow() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  bool GroupAllows() const;
  // The tree's node of the scene that holds the button; null outside the tree.
  SceneBehaviour* HomeNode() const;

  engine::InputPlayer* _player = nullptr;
  engine::Ref<engine::ui::Button> _button;
  engine::EventToken _clickToken = 0;
  engine::Subscription _pause;
  engine::Tween _punch;
};
