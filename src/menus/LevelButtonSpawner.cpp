/*
 * Fills one world's page with level buttons and arranges them in a grid that follows the size of
 * the page. Initialize sets the world and its look, Redraw replaces the buttons, and Layout places
 * them. Layout runs after each rebuild and again every frame, but returns early while the measured
 * size is unchanged. The buttons hold a reference back to this page, through which they reach
 * their neighbours and the other worlds.
 */
#include "menus/LevelButtonSpawner.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/BlueprintHolder.h"
#include "menus/LevelButton.h"
#include "menus/MenuArt.h"
#include "menus/VerticalScrollable.h"
#include "menus/WorldButtonSpawner.h"
#include "platform/DeveloperMode.h"
#include "play/CurrentLevel.h"

using namespace engine;
using namespace engine::ui;

void LevelButtonSpawner::Initialize(int worldNum, WorldButtonSpawner* owner, bool isDisabled) {
  _worldNum = worldNum;
  _worldButtonSpawner = Ref<WorldButtonSpawner>(owner);
  gameObject().SetName("World " + std::to_string(worldNum));
  if (ui::Image* bg = bgImage.Get()) {
    if (worldNum >= 0 && static_cast<size_t>(worldNum) < worldBackgroundSprites.size())
      bg->sprite = worldBackgroundSprites[static_cast<size_t>(worldNum)];
    bg->SetColor(MenuArt::WorldTint(worldNum));
  }
  if (Text* t = titleText.Get()) {
    auto* localized = t->GetComponent<LocalizedText>();
    if (!localized) localized = t->gameObject().AddComponent<LocalizedText>();
    localized->SetTerm("LevelSelect/World");
    localized->SetParameter("WORLD_NUM", std::to_string(worldNum));
    t->SetColor(MenuArt::WorldColor(worldNum));
  }
  if (isDisabled) gameObject().SetActive(false);
}

void LevelButtonSpawner::Clear() {
  for (const Ref<LevelButton>& b : _levelButtons)
    if (LevelButton* button = b.Get()) Destroy(&button->gameObject());
  _levelButtons.clear();
}

void LevelButtonSpawner::Redraw() {
  Clear();
  VerticalScrollable* list = verticalScrollable.Get();
  if (!buttonPrefab || !list) return;
  int count = BlueprintHolder::LevelCountOf(_worldNum);
  int sliceCount = CurrentLevel::levelSlice().numLevelsInWorld;
  // Developer mode shows every level the world holds; otherwise the slice caps the number, so 12
  // levels with a slice of 10 give 10 buttons.
  for (int i = 0; i < count && (DeveloperMode::isDevMode || i < sliceCount); ++i) {
    LevelButton* button = buttonPrefab(list->GetComponent<RectTransform>());
    if (!button) continue;
    button->Initialize(_worldNum, i, this);
    button->Redraw();
    _levelButtons.emplace_back(button);
  }
  // Layout skips a size it has already handled, so without this reset the new buttons would stay
  // unplaced.
  _laidOutWidth = _laidOutHeight = -1;
  Layout();
}

void LevelButtonSpawner::RedrawAll() {
  if (WorldButtonSpawner* owner = _worldButtonSpawner.Get()) owner->Redraw();
}

LevelButton* LevelButtonSpawner::GetLevelButton(LevelInfo level) const {
  for (const Ref<LevelButton>& b : _levelButtons)
    if (LevelButton* button = b.Get(); button && button->levelInfo() == level) return button;
  return nullptr;
}

bool LevelButtonSpawner::hasEditingButtons() const {
  // The mode depends on developer mode and the world, which the buttons of a page share, so the
  // first living one answers for all. An empty page counts as not editing.
  for (const Ref<LevelButton>& b : _levelButtons)
    if (LevelButton* button = b.Get()) return button->devMode() != LevelButton::DevMode::none;
  return false;
}

void LevelButtonSpawner::Layout() {
  VerticalScrollable* list = verticalScrollable.Get();
  if (!list) return;
  RectTransform* content = list->GetComponent<RectTransform>();
  RectTransform* page = GetComponent<RectTransform>();
  float width = content->rect().width;
  float available = page->rect().height - viewportTop - viewportBottom;
  // The rectangles have no usable size yet. Nothing is remembered, so LateUpdate tries again on
  // the next frame.
  if (width <= 1 || available <= 1) return;
  if (width == _laidOutWidth && available == _laidOutHeight) return;
  _laidOutWidth = width;
  _laidOutHeight = available;
  bool editing = hasEditingButtons();
  float minWidth = editing ? EDIT_SLOT_WIDTH : SLOT;
  float usable = width - 2 * (editing ? EDIT_COLUMN_PADDING : COLUMN_PADDING);
  // The division rounds down to whole columns: a usable width of 1000 with slots of 240 gives 4,
  // before the limits are applied.
  int columns = std::clamp(static_cast<int>(usable / minWidth), editing ? EDIT_MIN_COLUMNS : MIN_COLUMNS,
                           editing ? EDIT_MAX_COLUMNS : MAX_COLUMNS);
  float slotWidth = std::min(editing ? EDIT_SLOT_MAX_WIDTH : SLOT, usable / columns);
  // As many whole rows as fit, each at most its full height.
  float minHeight = editing ? EDIT_SLOT_HEIGHT : SLOT_MIN_HEIGHT;
  // At least one row is kept even when the page is lower than a slot, and the slot height below
  // then shrinks to fit.
  int visibleRows = std::max(1, static_cast<int>(available / minHeight));
  float slotHeight = std::min(editing ? EDIT_SLOT_MAX_HEIGHT : SLOT, available / visibleRows);
  // Half of the leftover height goes above the rows and half below, so the visible area ends on
  // whole rows.
  float spare = std::max(0.0f, available - visibleRows * slotHeight) / 2;
  if (RectTransform* viewport = list->viewport.Get())
    viewport->Stretch({viewport->offsetMin().x, viewportBottom + spare}, {-viewport->offsetMax().x, viewportTop + spare});
  int count = static_cast<int>(_levelButtons.size());
  // Rounds up, so a partly filled row counts: 10 buttons in 4 columns give (10 + 3) / 4 = 3 rows.
  int rows = std::max(1, (count + columns - 1) / columns);
  list->slotColumns = columns;
  list->slotRows = rows;
  list->slotHeight = slotHeight;
  content->SetSizeDelta({content->sizeDelta().x, rows * slotHeight});
  float raise = editing ? EDIT_RAISE : 0;
  for (int i = 0; i < count; ++i) {
    LevelButton* b = _levelButtons[static_cast<size_t>(i)].Get();
    if (!b) continue;
    int row = i / columns, column = i % columns;
    // Columns are centred around 0: with 4 of them the centres lie at -1.5, -0.5, 0.5 and 1.5 slot
    // widths. Rows run downwards, the first centre half a slot below the top.
    float x = (static_cast<float>(column) - (columns - 1) / 2.0f) * slotWidth;
    float y = -(static_cast<float>(row) + 0.5f) * slotHeight + raise;
    b->GetComponent<RectTransform>()->SetAnchoredPosition({x, y});
  }
}

// Picks up a resized page, and a first size that was not known when Redraw ran.
void LevelButtonSpawner::LateUpdate() { Layout(); }
