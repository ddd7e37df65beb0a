/*
 * Builds a centred row of language buttons when the behaviour starts, each from buttonTemplate
 * where it is set and from CreateButton otherwise, then passes each button its language code
 * through Init.
 */
#include "menus/LanguageButtonSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/ChooseLanguageButton.h"
#include "platform/LocalizationManager.h"

using namespace engine;

ChooseLanguageButton* LanguageButtonSpawner::CreateButton(Transform* parent) {
  ui::Button* b = ui::DefaultControls::CreateButton(parent, "", {BUTTON_WIDTH, BUTTON_HEIGHT});
  auto* choose = b->gameObject().AddComponent<ChooseLanguageButton>();
  if (Transform* label = b->transform().Find("Label")) {
    auto* t = label->gameObject().GetComponent<ui::Text>();
    t->bestFit = true;
    t->maxFontSize = t->fontSize;
    // The fitted size runs from 20 up to the control's default font size, so a long name shrinks
    // instead of growing past the default.
    t->minFontSize = 20;
    choose->text = Ref<ui::Text>(t);
  }
  return choose;
}

void LanguageButtonSpawner::Start() {
  const auto& languages = LocalizationManager::languages();
  // With 3 languages, left is -(3 - 1) / 2 * 290 = -290, which puts the buttons at -290, 0 and
  // 290.
  float left = -(static_cast<float>(languages.size()) - 1) / 2 * SPACING;
  for (size_t i = 0; i < languages.size(); ++i) {
    ChooseLanguageButton* button = buttonTemplate ? buttonTemplate(&transform()) : CreateButton(&transform());
    if (!button) continue;
    if (auto* rt = button->GetComponent<ui::RectTransform>())
      rt->SetAnchoredPosition({left + static_cast<float>(i) * SPACING, 0});
    button->Init(languages[i].code);
  }
}
