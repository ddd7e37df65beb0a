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
// The rows fit the page's height whole: the viewport is a whole number of rows tall (the spare
// height goes above and below it), so that no row is cut at the page's edge when the column rests.
class LevelButtonSpawner : public engine::Behaviour {
 public:
  static constexpr float SLOT = 300;             // canvas units per button slot, at most
  static constexpr float SLOT_MIN_HEIGHT = 280;  // a row may shrink to this to fit one more in
  static constexpr float COLUMN_PADDING = 40;
  static constexpr int MIN_COLUMNS = 3, MAX_COLUMNS = 4;
  // Levels with editing buttons (developer and custom worlds) need room beside and under the face.
  static constexpr float EDIT_SLOT_WIDTH = 430, EDIT_SLOT_MAX_WIDTH = 480;
  static constexpr float EDIT_SLOT_HEIGHT = 400, EDIT_SLOT_MAX_HEIGHT = 440;
  static constexpr float EDIT_RAISE = 33;  // the face sits above the slot's middle, the buttons under it
  static constexpr int EDIT_MIN_COLUMNS = 2, EDIT_MAX_COLUMNS = 3;
  static constexpr float EDIT_COLUMN_PADDING = 60;  // the side buttons stay clear of the page arrows

  // Builds one level button under the given content rectangle (the button template).
  std::function<LevelButton*(engine::ui::RectTransform* parent)> buttonPrefab;
  std::vector<engine::SpritePtr> worldBackgroundSprites;
  engine::Ref<engine::ui::Image> bgImage;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<VerticalScrollable> verticalScrollable;
  // The viewport's insets in the page: under the title, over the bottom edge.
  float viewportTop = 120, viewportBottom = 16;

  int worldNum() const { return _worldNum; }
  WorldButtonSpawner* worldButtonSpawner() const { return _worldButtonSpawner.Get(); }
  int buttonCount() const { return static_cast<int>(_levelButtons.size()); }
  const std::vector<engine::Ref<LevelButton>>& levelButtons() const { return _levelButtons; }

  void Initialize(int worldNum, WorldButtonSpawner* owner, bool isDisabled);
  void Redraw();
  void RedrawAll();
  void Clear();
  LevelButton* GetLevelButton(LevelInfo level) const;
  // Places the buttons in rows for the page's width and height.
  void Layout();
  // Whether this page's levels carry editing buttons.
  bool hasEditingButtons() const;

  void LateUpdate() override;

 private:
  int _worldNum = 0;
  std::vector<engine::Ref<LevelButton>> _levelButtons;
  engine::Ref<WorldButtonSpawner> _worldButtonSpawner;
  float _laidOutWidth = -1, _laidOutHeight = -1;
};
