#pragma once
#include <functional>

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}
class ChooseLanguageButton;

// Fills its row with one button per language the localization ships, in its order.
class LanguageButtonSpawner : public engine::Behaviour {
 public:
  static constexpr float BUTTON_WIDTH = 270;
  static constexpr float BUTTON_HEIGHT = 110;
  static constexpr float SPACING = 290;

  // The template of a language button, built under the given parent.
  std::function<ChooseLanguageButton*(engine::Transform*)> buttonTemplate;

  void Start() override;

  // The default template: a coral button with the language's name.
  static ChooseLanguageButton* CreateButton(engine::Transform* parent);
};
