/*
 * Chooses the hint's term from the page count when enabled and after each redraw of the worlds;
 * without a spawner it takes the one-page term.
 */
#include "menus/LevelSelectHint.h"

#include "engine/ui/LocalizedText.h"
#include "menus/WorldButtonSpawner.h"

void LevelSelectHint::OnEnable() {
  _redraw = engine::Subscription(WorldButtonSpawner::OnDidRedraw, [this] { Refresh(); });
  Refresh();
}

void LevelSelectHint::OnDisable() { _redraw.Reset(); }

void LevelSelectHint::Refresh() {
  engine::ui::LocalizedText* t = text.Get();
  WorldButtonSpawner* worlds = worldButtonSpawner.Get();
  if (!t) return;
  t->SetTerm(worlds && worlds->pageCount() > 1 ? MANY_PAGES_TERM : ONE_PAGE_TERM);
}
