#pragma once
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "level/LevelInfo.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class LevelButton;
class VerticalScrollable;
class WorldButtonSpawner;

// One world page: its background and title, and its column of level buttons laid out in rows.
class LevelButtonSpawner : public engine::Behaviour {
 public:
  static constexpr float SLOT = 300;        // canvas units per button slot
  static constexpr float COLUMN_PADDING = 40;
  static constexpr int MIN_COLUMNS = 3, MAX_COLUMNS = 4;

  // Builds one level button under the given content rectangle (the button template).
  std::function<LevelButton*(engine::ui::RectTransform* parent)> buttonPrefab;
  std::vector<engine::SpritePtr> worldBackgroundSprites;
  engine::Ref<engine::ui::Image> bgImage;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<VerticalScrollable> verticalScrollable;

  int worldNum() const { return _worldNum; }
  WorldButtonSpawner* worldButtonSpawner() const { return _worldButtonSpawner.Get(); }
  int buttonCount() const { return static_cast<int>(_levelButtons.size()); }
  const std::vector<engine::Ref<LevelButton>>& levelButtons() const { return _levelButtons; }

  void Initialize(int worldNum, WorldButtonSpawner* owner, bool isDisabled);
  void Redraw();
  void RedrawAll();
  void Clear();
  LevelButton* GetLevelButton(LevelInfo level) const;
  // Places the buttons in rows for the page's width.
  void Layout();

  void LateUpdate() override;

 private:
  int _worldNum = 0;
  std::vector<engine::Ref<LevelButton>> _levelButtons;
  engine::Ref<WorldButtonSpawner> _worldButtonSpawner;
  float _laidOutWidth = -1;
};
