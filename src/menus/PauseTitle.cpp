#include "menus/PauseTitle.h"

#include "engine/ui/Text.h"
#include "menus/PanelParts.h"
#include "play/InSceneLevel.h"

void PauseTitle::OnEnable() {
  auto* text = GetComponent<engine::ui::Text>();
  if (!text) return;
  // Over a level the title names it (the level number is a parameter of the term); opened from
  // a menu the panel is just the settings.
  PanelParts::Localize(text, InSceneLevel::instance ? TERM : SETTINGS_TERM);
}
