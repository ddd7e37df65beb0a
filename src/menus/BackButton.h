#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class InputPlayer;
}
struct SceneSO;
class ScrollWheelTilePlacer;

// Backs out of the screen it sits on: a click, the escape key or the pad actions. Only the screen
// the player is in answers the keys.
class BackButton : public engine::Behaviour {
 public:
  static constexpr float PUNCH = -0.07f;
  bool doTransition = true;
  std::string clickOnButton = "MenuBack";
  std::string clickOnButton2;
  const SceneSO* ownScene = nullptr;  // the screen it belongs to

  void Click();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::InputPlayer* _player = nullptr;
  engine::Subscription _click;
  engine::Tween _punch;
};

// The escape key (Android's back key) on the main menu: quits from the third tile, else goes to it.
class AndroidExit : public engine::Behaviour {
 public:
  static constexpr int HOME_TILE = 2;
  // Raised just before the application is asked to quit.
  static inline engine::Event<> OnQuit;
  engine::Ref<ScrollWheelTilePlacer> scrollWheelTilePlacer;
  const SceneSO* ownScene = nullptr;

  void Awake() override;
  void Update() override;
  // Asks the application to end, as closing its window does.
  static void QuitApplication();

 private:
  engine::InputPlayer* _player = nullptr;
};
