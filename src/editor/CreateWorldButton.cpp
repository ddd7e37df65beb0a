/*
 * Offers a player without a custom world the way into the editor: it makes a world with one level,
 * makes that level current and loads the builder scene.
 */
#include "editor/CreateWorldButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "level/Blueprint.h"
#include "level/BlueprintHolder.h"
#include "platform/DeveloperMode.h"
#include "play/CurrentLevel.h"
#include "scenes/SceneLoader.h"

bool CreateWorldButton::HasCustomWorld() {
  const auto& worlds = BlueprintHolder::loadedWorlds();
  return std::any_of(worlds.begin(), worlds.end(), [](const WorldInfo& w) { return w.isCustomWorld; });
}

bool CreateWorldButton::MakeWorldAndEdit(const SceneSO* builder) {
  if (!builder || !SceneLoader::instance || SceneLoader::instance->isWorking()) return false;
  std::int32_t worldNum = BlueprintHolder::FreeWorldNumber();
  // A negative number counts as failure, and each later step runs when the one before it
  // succeeded.
  if (worldNum < 0 || !BlueprintHolder::CreateNewWorld(worldNum, true)) return false;
  std::shared_ptr<Blueprint> made = BlueprintHolder::CreateNewBlueprint(worldNum);
  if (!made) return false;
  // Set before the load starts, because the editor scene reads the current level while it is
  // built.
  CurrentLevel::SetLevel(made->levelInfo);
  SceneLoader::instance->LoadScene(builder, true);
  return true;
}

void CreateWorldButton::Refresh() { gameObject().SetActive(!DeveloperMode::isDevMode && !HasCustomWorld()); }

void CreateWorldButton::Click() { MakeWorldAndEdit(builderScene); }
