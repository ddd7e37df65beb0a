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
  for (int i = 0; i < count && (DeveloperMode::isDevMode || i < sliceCount); ++i) {
    LevelButton* button = buttonPrefab(list->GetComponent<RectTransform>());
    if (!button) continue;
    button->Initialize(_worldNum, i, this);
    button->Redraw();
    _levelButtons.emplace_back(button);
  }
  _laidOutWidth = -1;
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

void LevelButtonSpawner::Layout() {
  VerticalScrollable* list = verticalScrollable.Get();
  if (!list) return;
  RectTransform* content = list->GetComponent<RectTransform>();
  float width = content->rect().width;
  if (width <= 1 || width == _laidOutWidth) return;
  _laidOutWidth = width;
  int columns = std::clamp(static_cast<int>((width - 2 * COLUMN_PADDING) / SLOT), MIN_COLUMNS, MAX_COLUMNS);
  int count = static_cast<int>(_levelButtons.size());
  int rows = std::max(1, (count + columns - 1) / columns);
  list->slotColumns = columns;
  list->slotRows = rows;
  float height = rows * SLOT + SLOT * 0.25f;
  content->SetSizeDelta({content->sizeDelta().x, height});
  float slot = std::min(SLOT, (width - 2 * COLUMN_PADDING) / columns);
  for (int i = 0; i < count; ++i) {
    LevelButton* b = _levelButtons[static_cast<size_t>(i)].Get();
    if (!b) continue;
    int row = i / columns, column = i % columns;
    float x = (static_cast<float>(column) - (columns - 1) / 2.0f) * slot;
    float y = -(static_cast<float>(row) + 0.5f) * SLOT - SLOT * 0.1f;
    b->GetComponent<RectTransform>()->SetAnchoredPosition({x, y});
  }
}

void LevelButtonSpawner::LateUpdate() { Layout(); }
