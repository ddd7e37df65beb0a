/*
 * Shows either a heart or a lock according to the player's progress, and starts FIRST_LEVEL when
 * pressed. Awake hides the object if the feature is off, and enabling it runs Refresh, which sets
 * the two images and the button. Progress made while the object stays enabled shows only after
 * another Refresh. Click repeats the unlock and level tests itself, so it does not depend on how
 * the button was last drawn.
 */
#include "menus/ValentinesLevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "level/BlueprintHolder.h"
#include "platform/Audio.h"
#include "platform/DeveloperMode.h"
#include "platform/FeaturesManager.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneLoader.h"

using namespace engine;

namespace {
bool SwitchedOn() {
  // A missing FeaturesManager counts as switched off.
  FeaturesManager* f = FeaturesManager::instance();
  return f && f->enableValentinesLevels;
}
// Whether the build carries the levels the heart leads to.
bool HasLevels() {
  auto it = BlueprintHolder::levelCount().find(ValentinesLevelButton::FIRST_LEVEL.worldNum);
  // A world absent from the map and a world with a count of 0 both mean there is nothing to play.
  return it != BlueprintHolder::levelCount().end() && it->second > 0;
}
}  // namespace

void ValentinesLevelButton::Awake() {
  if (!SwitchedOn()) gameObject().SetActive(false);
}

void ValentinesLevelButton::OnEnable() { Refresh(); }

bool ValentinesLevelButton::isUnlocked() const {
  return DeveloperMode::isDevMode || ProgressLoaderSaver::GetWorldProgress(1).levelsCompleted >= LEVELS_TO_UNLOCK;
}

void ValentinesLevelButton::Refresh() {
  bool open = isUnlocked();
  if (ui::Image* h = heartImage.Get()) h->gameObject().SetActive(open);
  if (ui::Image* l = lockImage.Get()) l->gameObject().SetActive(!open);
  // Open with nothing to play would lead nowhere.
  if (ui::Button* b = button.Get()) b->SetInteractable(open && HasLevels());
}

void ValentinesLevelButton::Click() {
  if (!isUnlocked() || !HasLevels()) return;
  // Leaves before SetLevel, so a press during a running load cannot change the chosen level under
  // it.
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  Audio::Event("ui_select_general");
  CurrentLevel::SetLevel(FIRST_LEVEL);
  if (SceneLoader::instance) SceneLoader::instance->LoadScene(&SceneAssets::Level(), true);
}
