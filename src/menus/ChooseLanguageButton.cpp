/*
 * Connects one entry of a language list to LocalizationManager. Init gives the entry its code and
 * label, and Click makes that code the current language. Click leaves the colour alone: each
 * enabled entry recolours itself on OnLocalizeEvent, so the old mark goes as the new one appears.
 */
#include "menus/ChooseLanguageButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "menus/PanelParts.h"
#include "platform/Audio.h"
#include "platform/LocalizationManager.h"

using namespace engine;

void ChooseLanguageButton::Awake() {
  if (auto* b = GetComponent<ui::Button>()) {
    _button = Ref<ui::Button>(b);
    _clickToken = b->onClick.Subscribe([this] { Click(); });
  }
}

void ChooseLanguageButton::OnDestroy() {
  if (ui::Button* b = _button.Get()) b->onClick.Unsubscribe(_clickToken);
  _punch.Kill(true);
}

void ChooseLanguageButton::OnEnable() {
  _onLocalize = Subscription(LocalizationManager::OnLocalizeEvent, [this] { ShowCurrent(); });
  ShowCurrent();
}

void ChooseLanguageButton::OnDisable() { _onLocalize.Reset(); }

void ChooseLanguageButton::Init(const std::string& language) {
  _language = language;
  gameObject().SetName("Language " + language);
  ui::Text* t = text.Get();
  if (!t) return;
  // Each language is named in its own words whatever the current one is: a term of the same
  // text in every file, or the language file's own name.
  std::string term = std::string(NAME_TERM_PREFIX) + language;
  // For code "fr" the term is "Language/fr". If the fallback language lacks it, the label comes
  // from the list entry whose code matches, and without a match it stays as it was.
  if (LocalizationManager::HasTerm(term, LocalizationManager::FALLBACK_LANGUAGE)) {
    PanelParts::Localize(t, term);
  } else {
    for (const LocalizationManager::Language& l : LocalizationManager::languages())
      if (l.code == language) t->SetText(l.name);
  }
  ShowCurrent();
}

void ChooseLanguageButton::ShowCurrent() {
  ui::Button* b = _button.Get();
  // The cast is unchecked, so the button's target graphic has to be an Image.
  auto* face = b ? static_cast<ui::Image*>(b->targetGraphic.Get()) : nullptr;
  if (face) face->SetColor(LocalizationManager::currentLanguageCode() == _language ? CURRENT_COLOR
                                                                                   : ui::DefaultControls::ACCENT);
}

void ChooseLanguageButton::Click() {
  LocalizationManager::SetCurrentLanguage(_language);
  // Finishing the running punch first restores the scale, so repeated clicks don't shrink the
  // button step by step.
  _punch.Kill(true);
  _punch = Tween::PunchScale(transform(), Vector3{-0.07f, -0.07f, -0.07f}, 0.1f, 10, 1).SetUpdate(true);
  Audio::Event("ui_select_general");
}
