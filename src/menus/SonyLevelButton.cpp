/*
 * Hides or shows the way into one bonus level and starts it. Each enabling runs Refresh, which
 * swaps lock and heart and sets whether the button can be pressed; Click tests the lock afresh,
 * then either wiggles it or stores the level and loads its scene.
 */
#include "menus/SonyLevelButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "level/BlueprintHolder.h"
#include "platform/Audio.h"
#include "platform/FeaturesManager.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"
#include "scenes/SceneAssets.h"
#include "scenes/SceneLoader.h"

using namespace engine;

void SonyLevelButton::Awake() {
  FeaturesManager* f = FeaturesManager::instance();
  if (!f || !f->showSonyLevel) gameObject().SetActive(false);
}

void SonyLevelButton::OnEnable() { Refresh(); }

void SonyLevelButton::OnDestroy() { _wiggle.Kill(); }

bool SonyLevelButton::isUnlocked() const {
  return ProgressLoaderSaver::GetWorldProgress(1).levelsCompleted >= LEVELS_TO_UNLOCK;
}

// The count must exceed the level number, so number 0 needs at least one level.
bool SonyLevelButton::HasLevel() { return BlueprintHolder::LevelCountOf(LEVEL.worldNum) > LEVEL.levelNum; }

void SonyLevelButton::Refresh() {
  bool open = isUnlocked();
  if (ui::Image* h = heartImage.Get()) h->gameObject().SetActive(open);
  if (ui::Image* l = lockImage.Get()) l->gameObject().SetActive(!open);
  // Open with nothing to play would lead nowhere; the lock still answers clicks.
  if (ui::Button* b = button.Get()) b->SetInteractable(open && HasLevel());
}

// An interactable button clicks through its onClick; a locked one only through here.
void SonyLevelButton::OnPointerClick(ui::PointerEventData&) {
  // Without this return, one click on an open button could run Click twice.
  if (ui::Button* b = button.Get(); b && b->interactable()) return;
  Click();
}

void SonyLevelButton::Click() {
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  if (!isUnlocked()) {
    Audio::Event("ui_lock_locked");
    if (ui::Image* l = lockImage.Get()) {
      // Ends a wiggle still running, so two never turn the lock together.
      _wiggle.Kill(true);
      _wiggle = Tween::PunchRotation(l->transform(), LOCK_WIGGLE_DEGREES, LOCK_WIGGLE_TIME, 10, 1);
    }
    return;
  }
  if (!HasLevel()) return;
  Audio::Event("ui_select_general");
  // Stored before the load is requested, so the new scene can't start with the previous choice.
  CurrentLevel::SetLevel(LEVEL);
  if (SceneLoader::instance) SceneLoader::instance->LoadScene(&SceneAssets::Level(), true);
}
