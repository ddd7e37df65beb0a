#include "editor/LevelEditButtons.h"

#include <functional>

#include "editor/CreateWorldButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "menus/LevelButton.h"
#include "play/CurrentLevel.h"
#include "scenes/SceneLoader.h"
#include "scenes/ScreenLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Opens a level just made through the registry in the editor.
void Edit(LevelButton& button, const std::shared_ptr<Blueprint>& made) {
  if (!made || !SceneLoader::instance || SceneLoader::instance->isWorking()) return;
  CurrentLevel::SetLevel(made->levelInfo);
  if (button.builderScene) SceneLoader::instance->LoadScene(button.builderScene, true);
}

void NewLevel(LevelButton& button) {
  if (SceneLoader::instance && SceneLoader::instance->isWorking()) return;
  Edit(button, BlueprintHolder::CreateNewBlueprint(button.levelInfo().worldNum));
}

// A world of the player's own with one empty level to start from.
void NewWorld(LevelButton& button) { CreateWorldButton::MakeWorldAndEdit(button.builderScene); }

// Where a command sits around the level's face: down the left side, along the bottom, up the
// right side; the focus walks them in that order.
enum class Side { left, bottom, right };

struct Command {
  const char* name;
  const char* term;
  std::function<void(LevelButton&)> run;
  bool inCustom;  // custom worlds keep their levels: no moving to another world
  Side side;
};

const Command COMMANDS[] = {
    {"LevelLeft", "Editor/LevelLeft", [](LevelButton& b) { b.MoveLevel(true); }, true, Side::left},
    {"WorldLeft", "Editor/WorldLeft", [](LevelButton& b) { b.MoveWorld(true); }, false, Side::left},
    {"LevelDuplicate", "Editor/Duplicate", [](LevelButton& b) { b.Duplicate(); }, true, Side::left},
    {"LevelNew", "Editor/NewLevel", NewLevel, true, Side::bottom},
    {"WorldNew", "Editor/NewWorld", NewWorld, true, Side::bottom},
    {"LevelRemove", "Editor/Remove", [](LevelButton& b) { b.Remove(); }, true, Side::right},
    {"WorldRight", "Editor/WorldRight", [](LevelButton& b) { b.MoveWorld(false); }, false, Side::right},
    {"LevelRight", "Editor/LevelRight", [](LevelButton& b) { b.MoveLevel(false); }, true, Side::right},
};

// Beside and under the face, outside it, so that the level's picture and number stay in view;
// the page gives the level a wider, taller slot for them.
GameObject* Row(LevelButton& button, const char* name, bool custom) {
  RectTransform* row = RectTransform::Create(name, &button.transform());
  row->Stretch();
  int sideCount = 0;
  for (const Command& c : COMMANDS)
    if (c.side == Side::left && (!custom || c.inCustom)) ++sideCount;
  int placedLeft = 0, placedRight = 0, placedBottom = 0;
  const float s = LevelEditButtons::SIZE, gap = LevelEditButtons::GAP;
  const float columnHeight = sideCount * s + (sideCount - 1) * gap;
  for (const Command& c : COMMANDS) {
    if (custom && !c.inCustom) continue;
    bool wide = c.side == Side::bottom;
    Vector2 size = wide ? LevelEditButtons::WIDE_SIZE : Vector2{s, s};
    Button* b = DefaultControls::CreateButton(&row->transform(), "", size);
    b->gameObject().SetName(c.name);
    if (Text* label = ScreenLayout::Localize(b, c.term)) {
      // Long translations shrink to fit rather than spill over the edge.
      label->bestFit = true;
      label->maxFontSize = wide ? 30 : 40;
      label->minFontSize = 12;
      label->fontSize = label->maxFontSize;
    }
    RectTransform* rt = b->rectTransform();
    if (wide) {
      // Two pills side by side under the face, clear of the level's number.
      rt->SetAnchors({0.5f, 0}, {0.5f, 0});
      rt->SetPivot({0.5f, 1});
      float x = (placedBottom++ == 0 ? -1.0f : 1.0f) * (LevelEditButtons::WIDE_SIZE.x + gap) / 2;
      rt->SetAnchoredPosition({x, -LevelEditButtons::BOTTOM_GAP});
    } else {
      bool left = c.side == Side::left;
      // The right side is walked upwards: its first button is the lowest.
      int index = left ? placedLeft++ : sideCount - 1 - placedRight++;
      rt->SetAnchors({left ? 0.0f : 1.0f, 0.5f}, {left ? 0.0f : 1.0f, 0.5f});
      rt->SetPivot({left ? 1.0f : 0.0f, 0.5f});
      float y = columnHeight / 2 - s / 2 - index * (s + gap);
      rt->SetAnchoredPosition({(left ? -1.0f : 1.0f) * LevelEditButtons::SIDE_GAP, y});
    }
    Ref<LevelButton> owner(&button);
    auto run = c.run;
    b->onClick += [owner, run] {
      if (LevelButton* lb = owner.Get()) run(*lb);
    };
  }
  row->gameObject().SetActive(false);
  return &row->gameObject();
}

}  // namespace

void LevelEditButtons::Add(LevelButton& button) {
  button.devButtons = Row(button, "DevButtons", false);
  button.customButtons = Row(button, "CustomButtons", true);
}
