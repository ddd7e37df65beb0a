#pragma once
#include "engine/core/Behaviour.h"

struct SceneSO;

// The way into the editor for a player who has not made a world yet: on the level selection, it
// makes a world of the player's own with one empty level and opens that in the editor. Once the
// player has a world, its page carries the editing buttons instead, and this one hides; in a
// developer build every page has them, so it hides there too.
class CreateWorldButton : public engine::Behaviour {
 public:
  const SceneSO* builderScene = nullptr;

  static bool HasCustomWorld();
  // Makes the world and opens its level in `builder`; false when a scene is loading or the
  // registry refused.
  static bool MakeWorldAndEdit(const SceneSO* builder);

  // Shown only while it has something to offer; the level selection asks each time it shows.
  void Refresh();
  void Click();
};
