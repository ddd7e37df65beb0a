/*
 * Keeps a bar and a percentage text in step with the total progress, both through UpdateFill.
 */
#include "menus/StatsProgress.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "menus/InSceneMenu.h"
#include "play/ProgressLoaderSaver.h"
#include "play/TotalProgress.h"

void StatsProgress::Awake() {
  // Not dropped in OnDisable, unlike the save slot's subscription.
  _onMenuVisible = engine::Subscription(InSceneMenu::OnSetVisible, [this] { UpdateFill(); });
}

void StatsProgress::OnEnable() {
  UpdateFill();
  _onChangeSaveFile = engine::Subscription(ProgressLoaderSaver::OnChangeSaveFile, [this] { UpdateFill(); });
}

void StatsProgress::OnDisable() { _onChangeSaveFile.Reset(); }

void StatsProgress::UpdateFill() {
  if (engine::ui::Image* image = statsImage.Get())
    image->SetFillAmount(ProgressLoaderSaver::GetTotalProgress().totalPercentage);
  // The text reads the percentage when it looks its term up.
  if (engine::ui::LocalizedText* text = localize.Get()) {
    // Off and on again makes the text repeat its lookup, since its term stays the same while the
    // percentage changes.
    text->SetEnabled(false);
    text->SetEnabled(true);
  }
}
