#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Selectable;
}
class LevelButton;
class WorldButtonSpawner;

// Keys and pads on the level selection. The selected level button walks the pages itself (up and
// down its world's levels, sideways to the other worlds); pushed sideways past the first or the
// last page it hands the focus on: left to Back, right to its own editing buttons (developer and
// custom worlds) and on to the panel's Play. This keeps the other controls linked to one another
// and back to the levels, so that every control of the screen is reached, and it puts the focus
// back on the screen whenever it is left on nothing (a redraw that removed the focused button,
// a showing with no level selected).
//
// Back ── top-right buttons          (down from any of them: the levels)
//   │
// levels ── editing buttons ── Play ── challenge toggle (left of Play)
class LevelSelectNavigation : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Selectable> back, challengeToggle, play;
  std::vector<engine::Ref<engine::ui::Selectable>> topRight;  // left to right, the hidden ones skipped
  engine::Ref<WorldButtonSpawner> worldButtonSpawner;

  // The level button the focus comes back to: the selected one when it is on the page in view,
  // else that page's current level, else its first open level; null when no page is shown.
  LevelButton* LevelsEntry() const;
  // The shown editing buttons of a level button, left to right (none outside developer and custom
  // worlds).
  static void EditingButtonsOf(LevelButton& button, std::vector<engine::ui::Selectable*>& out);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void HandleLeave(LevelButton* from, int direction);
  // Links the focused control to its neighbours as they are now.
  void Relink(engine::GameObject* focused);
  void Focus(engine::ui::Selectable* target);
  engine::ui::Selectable* FirstShownTopRight() const;

  engine::Subscription _leave;
  std::vector<engine::ui::Selectable*> _edits;  // scratch, kept to avoid allocating per frame
};
