#include "menus/PauseTitle.h"

#include "engine/ui/Text.h"
#include "menus/PanelParts.h"
#include "platform/LocalizationManager.h"
#include "play/CurrentLevel.h"
#include "play/InSceneLevel.h"

void PauseTitle::OnEnable() {
  Refresh();
  _onLocalize = engine::Subscription(LocalizationManager::OnLocalizeEvent, [this] { Refresh(); });
}

void PauseTitle::OnDisable() { _onLocalize.Reset(); }

void PauseTitle::Refresh() {
  auto* text = GetComponent<engine::ui::Text>();
  if (!text) return;
  // Opened from a menu, the panel is just the settings.
  if (!InSceneLevel::instance)
    text->SetText(LocalizationManager::Translate(SETTINGS_TERM));
  else
    text->SetText(PanelParts::Format(TERM, std::to_string(CurrentLevel::levelInfo().levelNum + 1)));
}
