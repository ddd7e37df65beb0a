/*
 * Turns one pager position into the look and place of the menu's tiles and picks the current one.
 * The placer's SetTransition hands the position to the tiles; each takes its own distance from it,
 * may claim the shared static current slot and passes the distance on to its page. Update then
 * derives width and colours from that distance, and the placer's LateUpdate uses the width to set
 * the tile on the rim. A press either opens the current tile's scene or raises OnPress with the
 * tile's placement.
 */
#include "menus/ScrollWheelTile.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "menus/Echelon.h"
#include "platform/Audio.h"
#include "scenes/SceneLoader.h"

using namespace engine;
using namespace engine::ui;

// --- ScrollWheelTile -------------------------------------------------------------------------------

void ScrollWheelTile::Init(const MenuItemSO* item, RectTransform* echelonParent, ScrollWheelTilePlacer* placer,
                           int placement, float width) {
  _menuItemSO = item;
  _rect = Ref<RectTransform>(GetComponent<RectTransform>());
  _scrollWheelTilePlacer = Ref<ScrollWheelTilePlacer>(placer);
  _placement = placement;
  if (ui::Image* icon = itemImage.Get()) icon->sprite = item->itemSprite;
  if (Button* b = tileButton.Get()) {
    b->SetInteractable(item->isInteractable);
  }
  if (item->echelonPrefab && echelonParent) {
    if (Echelon* page = item->echelonPrefab(echelonParent)) {
      page->Init(width);
      _myEchelon = Ref<Echelon>(page);
    }
  }
}

void ScrollWheelTile::OnDestroy() {
  _punch.Kill();
  // Another tile may already hold the shared slot, so only the tile in it empties it.
  if (_current.Get() == this) _current.Reset();
}

void ScrollWheelTile::SetTransition(float t) {
  float previous = _myTransition;
  // Signed distance in pages: with placement -2 and t at -1.5 it is 0.5, half a page off centre.
  _myTransition = t - static_cast<float>(_placement);
  float dt = Time::unscaledDeltaTime;
  // The first call has no earlier distance to compare with, so its speed counts as 0 and a tile
  // already at the centre can become current at once.
  _transitionVelocity = _hasTransition && dt > 0 ? (_myTransition - previous) / dt : 0;
  _hasTransition = true;
  // Near is not enough, the tile must also be slow: with the default limits of 0.2 pages and 2
  // pages per second, a tile rushing past at 5 never wakes its page. The tile that is current
  // already is left out, so a page put to sleep by Activate(false) is not woken from here.
  if (_current.Get() != this && std::abs(_myTransition) < maxPositionToSetCurrent &&
      std::abs(_transitionVelocity) < maxSpeedToSetCurrent) {
    if (ScrollWheelTile* old = _current.Get()) old->Activate(false);
    _current = Ref<ScrollWheelTile>(this);
    Activate(true);
  }
  if (Echelon* page = _myEchelon.Get()) page->SetTransition(_myTransition);
}

void ScrollWheelTile::Update() {
  float a = Mathf::Clamp01(scaleCurve.Evaluate(std::abs(_myTransition)));
  _preferredWidth = a * maxWidth;
  if (ui::Image* tile = tileImage.Get()) tile->SetColor(Color::Lerp(otherColor, currentColor, a));
  if (ui::Image* glow = highlightedTileImage.Get()) glow->SetColor(Color::Lerp(_clearWhite, Color::white(), a));
  // The item's name shows on the tile nearest the centre.
  if (Text* label = itemText.Get()) {
    Color c = label->color();
    // The name fades in over the last quarter of the scale: 0.875 gives half alpha.
    label->SetColor(c.WithAlpha(Mathf::InverseLerp(0.75f, 1.0f, a)));
  }
}

void ScrollWheelTile::Activate(bool b) {
  Echelon* page = _myEchelon.Get();
  if (page && page->isActive() != b) page->Activate(b);
}

void ScrollWheelTile::ScrollToThis() {
  _punch.Kill(true);
  _punch = Tween::PunchScale(transform(), {-0.1f, -0.1f, -0.1f}, 0.2f, 3, 0).SetUpdate(true);
  Audio::Event("ui_pop_up");
  // With a scene to open, the press ends here even while the loader is busy, so OnPress is not
  // raised.
  if (_current.Get() == this && _menuItemSO && _menuItemSO->associatedScene) {
    if (SceneLoader::instance && !SceneLoader::instance->isWorking())
      SceneLoader::instance->LoadScene(_menuItemSO->associatedScene, true);
    return;
  }
  OnPress.Raise(_placement);
}

// --- ScrollWheelTileButton -------------------------------------------------------------------------

void ScrollWheelTileButton::Click() {
  if (ScrollWheelTile* tile = scrollWheelTile.Get()) tile->ScrollToThis();
}

// --- ScrollWheelTilePlacer -------------------------------------------------------------------------

void ScrollWheelTilePlacer::Build(float width) {
  for (const Ref<ScrollWheelTile>& t : _scrollWheelTiles)
    if (ScrollWheelTile* tile = t.Get()) Destroy(&tile->gameObject());
  _scrollWheelTiles.clear();
  RectTransform* strip = GetComponent<RectTransform>();
  if (!tilePrefab || !strip) return;
  // Stops at the shorter list, so items beyond the five positions get no tile.
  for (size_t i = 0; i < menuItemSOs.size() && i < _positions.size(); ++i) {
    ScrollWheelTile* tile = tilePrefab(strip);
    if (!tile) continue;
    // The tile keeps this pointer into menuItemSOs, so the vector must not grow or be reassigned
    // while the tiles live.
    tile->Init(&menuItemSOs[i], echelonParent.Get(), this, _positions[i], width);
    _scrollWheelTiles.emplace_back(tile);
  }
}

void ScrollWheelTilePlacer::SetTransition(float t) {
  _transition = t;
  for (const Ref<ScrollWheelTile>& tile : _scrollWheelTiles)
    if (ScrollWheelTile* s = tile.Get()) s->SetTransition(t);
}

void ScrollWheelTilePlacer::ScrollToTile(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _positions.size()) return;
  // Listeners expect a placement, not an index: index 2 raises -2.
  ScrollWheelTile::OnPress.Raise(_positions[static_cast<size_t>(index)]);
}

int ScrollWheelTilePlacer::GetCurrentTile() const {
  ScrollWheelTile* current = ScrollWheelTile::current();
  // The second test keeps an emptied reference from matching when no tile is current.
  for (size_t i = 0; i < _scrollWheelTiles.size(); ++i)
    if (_scrollWheelTiles[i].Get() == current && current) return static_cast<int>(i);
  return -1;
}

void ScrollWheelTilePlacer::LateUpdate() {
  float half = angleBetween / 2;
  for (const Ref<ScrollWheelTile>& t : _scrollWheelTiles) {
    ScrollWheelTile* tile = t.Get();
    if (!tile) continue;
    float a = AngleAt(tile->myTransition());
    // Fades over the last half step before wrapAngle. With 30 between tiles and a wrap at 150, a
    // tile is whole up to 135, two thirds shown at 140 and gone from 150 on.
    float shown = half > 0 ? Mathf::Clamp01((wrapAngle - std::abs(a)) / half) : 1;
    float w = tile->preferredWidth() * shown;
    RectTransform* rt = tile->rect();
    if (!rt) continue;
    rt->SetSizeDelta({w, w});
    float r = a * DEG2RAD;
    // A point on a circle whose axle lies wheelRadius below rimY. At 30 degrees and radius 1000
    // the tile stands 500 to the left and about 134 down.
    rt->SetAnchoredPosition({-wheelRadius * std::sin(r), rimY - wheelRadius * (1 - std::cos(r))});
    tile->transform().SetLocalRotation(a);
    if (CanvasGroup* group = tile->canvasGroup.Get()) {
      group->alpha = shown;
      group->blocksRaycasts = shown > 0.5f;
    }
  }
  if (RectTransform* art = wheelArt.Get()) {
    art->SetAnchoredPosition({0, rimY - wheelRadius});
    art->transform().SetLocalRotation(AngleAt(_transition));
  }
}
