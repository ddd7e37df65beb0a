#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class InputPlayer;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

// Opens the privacy policy that ships with the game (a page in the player's language, read in
// the system's browser from the game's own files; the game itself sends nothing anywhere).
// Clicked with three fingers on the screen, the pad's Start held or left shift held, it flips
// the stored opt-out switch instead and flashes: red for off (0), white for on (1).
class PrivacyPolicyButton : public engine::Behaviour {
 public:
  static constexpr const char* OPT_OUT_KEY = "FacebookOptOut";
  static constexpr const char* PAGE_FOLDER = "Privacy";
  static constexpr int GESTURE_TOUCHES = 3;
  static constexpr float FLASH_FADE_TIME = 0.5f;

  // How a page address is opened; the system browser, except where there is no screen to show
  // it on (headless and test runs). Tests plug in their own.
  static inline std::function<bool(const std::string& url)> openUrl;

  engine::Ref<engine::ui::Image> _image;  // the flash
  engine::Ref<engine::ui::Button> _button;

  void Click();
  // The address of the page for the current language ("file://..."); empty when none ships.
  static std::string PageUrl();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool GestureHeld() const;

  engine::InputPlayer* _player = nullptr;
  engine::EventToken _clickToken = 0;
  engine::Tween _fade;
};
