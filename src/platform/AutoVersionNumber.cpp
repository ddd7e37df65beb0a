/*
 * Joins "V" and the build's version, and shows it on Awake if a text exists.
 */
#include "platform/AutoVersionNumber.h"

#include "engine/ui/Text.h"

std::string AutoVersionNumber::VersionText() { return std::string("V") + MULLOOP_VERSION; }

void AutoVersionNumber::Awake() {
  text = VersionText();
  if (auto* shown = GetComponent<engine::ui::Text>()) shown->SetText(text);
}
