#include "editor/LevelEditButtons.h"

#include <functional>

#include "editor/CreateWorldButton.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/RectTransform.h"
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

struct Command {
  const char* name;
  const char* term;
  std::function<void(LevelButton&)> run;
  bool inCustom;  // custom worlds keep their levels: no moving to another world
};

const Command COMMANDS[] = {
    {"LevelLeft", "Editor/LevelLeft", [](LevelButton& b) { b.MoveLevel(true); }, true},
    {"LevelRight", "Editor/LevelRight", [](LevelButton& b) { b.MoveLevel(false); }, true},
    {"LevelDuplicate", "Editor/Duplicate", [](LevelButton& b) { b.Duplicate(); }, true},
    {"WorldLeft", "Editor/WorldLeft", [](LevelButton& b) { b.MoveWorld(true); }, false},
    {"WorldRight", "Editor/WorldRight", [](LevelButton& b) { b.MoveWorld(false); }, false},
    {"LevelRemove", "Editor/Remove", [](LevelButton& b) { b.Remove(); }, true},
    {"LevelNew", "Editor/NewLevel", NewLevel, true},
    {"WorldNew", "Editor/NewWorld", NewWorld, true},
};

GameObject* Row(LevelButton& button, const char* name, bool custom) {
  RectTransform* row = RectTransform::Create(name, &button.transform());
  row->Stretch();
  int placed = 0;
  for (const Command& c : COMMANDS) {
    if (custom && !c.inCustom) continue;
    Button* b = DefaultControls::CreateButton(&row->transform(), "", {LevelEditButtons::SIZE, LevelEditButtons::SIZE});
    b->gameObject().SetName(c.name);
    ScreenLayout::Localize(b, c.term);
    RectTransform* rt = b->rectTransform();
    // Four to a row, along the top and the bottom edge of the level button.
    int col = placed % 4, line = placed / 4;
    rt->SetAnchors({0.5f, line == 0 ? 1.0f : 0.0f}, {0.5f, line == 0 ? 1.0f : 0.0f});
    rt->SetPivot({0.5f, line == 0 ? 1.0f : 0.0f});
    rt->SetAnchoredPosition({(col - 1.5f) * (LevelEditButtons::SIZE + 8), line == 0 ? 4.0f : -4.0f});
    Ref<LevelButton> owner(&button);
    auto run = c.run;
    b->onClick += [owner, run] {
      if (LevelButton* lb = owner.Get()) run(*lb);
    };
    ++placed;
  }
  row->gameObject().SetActive(false);
  return &row->gameObject();
}

}  // namespace

void LevelEditButtons::Add(LevelButton& button) {
  button.devButtons = Row(button, "DevButtons", false);
  button.customButtons = Row(button, "CustomButtons", true);
}
