#pragma once
#include <functional>
#include <string>

#include "engine/render/Sprite.h"

namespace engine::ui {
class RectTransform;
}
struct SceneSO;
class Echelon;

// One item of the main menu: its tile's icon and name, its page, and the scene a press on the
// current tile opens.
struct MenuItemSO {
  std::string name;  // the localization term shown under the icon
  engine::SpritePtr itemSprite;
  // Builds the item's page under the given parent; may be empty.
  std::function<Echelon*(engine::ui::RectTransform* parent)> echelonPrefab;
  bool isInteractable = true;
  const SceneSO* associatedScene = nullptr;
};
