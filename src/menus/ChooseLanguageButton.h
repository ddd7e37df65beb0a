#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// A language of the language list, shown by its own name; a click makes it the game's language,
// which every visible text follows at once. The current one is marked.
class ChooseLanguageButton : public engine::Behaviour {
 public:
  static constexpr const char* NAME_TERM_PREFIX = "Language/";
  static constexpr engine::Color CURRENT_COLOR = engine::Color::FromRGB(0x2EC4B6);

  engine::Ref<engine::ui::Text> text;

  const std::string& language() const { return _language; }
  // The language's code; its name comes from the localization.
  void Init(const std::string& language);
  void Click();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowCurrent();

  std::string _language;
  engine::Ref<engine::ui::Button> _button;
  engine::EventToken _clickToken = 0;
  engine::Subscription _onLocalize;
  engine::Tween _punch;
};
