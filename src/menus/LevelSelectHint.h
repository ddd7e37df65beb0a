#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine::ui {
class LocalizedText;
}
class WorldButtonSpawner;

// The pointer player's hint on the level selection: it tells of dragging to more worlds only
// while there is more than one world page.
class LevelSelectHint : public engine::Behaviour {
 public:
  static constexpr const char* MANY_PAGES_TERM = "LevelSelect/PointerHint";
  static constexpr const char* ONE_PAGE_TERM = "LevelSelect/PointerHintOne";

  engine::Ref<engine::ui::LocalizedText> text;
  engine::Ref<WorldButtonSpawner> worldButtonSpawner;

  void Refresh();
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Subscription _redraw;
};
