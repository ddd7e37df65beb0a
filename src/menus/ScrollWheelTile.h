#pragma once
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "menus/MenuItemSO.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class Echelon;
class ScrollWheelTilePlacer;

// One tile of the menu's strip: grows and lights up as its page nears the centre, becomes the
// current tile (activating its page) once the pager settles near it, and scrolls the pager to
// its page when pressed (or opens the item's scene when it is already current).
class ScrollWheelTile : public engine::Behaviour {
 public:
  static ScrollWheelTile* current() { return _current.Get(); }
  static inline engine::Event<int> OnPress;

  engine::Color currentColor = engine::Color::FromRGB(0xFF7A59);
  engine::Color otherColor = engine::Color::FromRGB(0x6F7FB0);
  float maxWidth = 150;
  engine::AnimationCurve scaleCurve;
  float maxSpeedToSetCurrent = 2;
  float maxPositionToSetCurrent = 0.2f;
  engine::Ref<engine::ui::Image> tileImage, highlightedTileImage, itemImage;
  engine::Ref<engine::ui::Text> itemText;
  engine::Ref<engine::ui::Button> tileButton;
  // Fades the tile as it goes under the wheel.
  engine::Ref<engine::ui::CanvasGroup> canvasGroup;
  // The tile's own rectangle, which the placer sizes and places every frame.
  engine::ui::RectTransform* rect() const { return _rect.Get(); }

  int placement() const { return _placement; }
  Echelon* echelon() const { return _myEchelon.Get(); }
  const MenuItemSO* menuItem() const { return _menuItemSO; }
  float myTransition() const { return _myTransition; }
  float preferredWidth() const { return _preferredWidth; }

  void Init(const MenuItemSO* item, engine::ui::RectTransform* echelonParent, ScrollWheelTilePlacer* placer,
            int placement, float width);
  void SetTransition(float t);
  void Activate(bool b);
  void ScrollToThis();

  void Update() override;
  void OnDestroy() override;
  // Forgets the current tile (a new menu starts without one).
  static void ClearCurrent() { _current.Reset(); }

 private:
  static inline engine::Ref<ScrollWheelTile> _current;
  const MenuItemSO* _menuItemSO = nullptr;
  engine::Ref<Echelon> _myEchelon;
  int _placement = 0;
  engine::Ref<ScrollWheelTilePlacer> _scrollWheelTilePlacer;
  float _myTransition = 0;
  float _transitionVelocity = 0;
  bool _hasTransition = false;
  float _preferredWidth = 0;
  engine::Ref<engine::ui::RectTransform> _rect;
  engine::Color _clearWhite = engine::Color::white().WithAlpha(0);
  engine::Tween _punch;
};

// The tile's button: a click scrolls to the tile's page, or opens its scene when it is current.
class ScrollWheelTileButton : public engine::Behaviour {
 public:
  engine::Ref<ScrollWheelTile> scrollWheelTile;
  void Click();
};

// The tiles, one per menu item, riding on the top of a wheel, and the pages they own. A tile's
// distance from the centre (in pages) times angleBetween is its place on the rim; a tile nearing
// wrapAngle shrinks away under the wheel.
class ScrollWheelTilePlacer : public engine::Behaviour {
 public:
  static constexpr int TILE_COUNT = 5;
  float angleBetween = 30;
  float wrapAngle = 150;
  float wheelRadius = 1000;  // canvas units
  float rimY = 0;            // where the top tile's centre sits, from the middle of the strip
  // Turned with the wheel (its spokes and rim), centred on the wheel's axle.
  engine::Ref<engine::ui::RectTransform> wheelArt;
  engine::Ref<engine::ui::RectTransform> echelonParent;
  engine::Ref<engine::ui::RectTransform> wideScreenToggle;
  // Builds one tile under the strip (the tile template).
  std::function<ScrollWheelTile*(engine::ui::RectTransform* strip)> tilePrefab;
  std::vector<MenuItemSO> menuItemSOs;

  const std::vector<engine::Ref<ScrollWheelTile>>& tiles() const { return _scrollWheelTiles; }
  // Builds the tiles and their pages for a visible width.
  void Build(float width);
  void SetTransition(float t);
  // Scrolls the pager to a tile's page.
  void ScrollToTile(int index);
  // The current tile's index, -1 when none.
  int GetCurrentTile() const;

  // The rotation of a tile at `myTransition` pages from the centre.
  float AngleAt(float myTransition) const { return -myTransition * angleBetween; }

  void LateUpdate() override;

 private:
  float _transition = 0;
  std::vector<int> _positions{0, -1, -2, -3, -4};
  std::vector<engine::Ref<ScrollWheelTile>> _scrollWheelTiles;
};
