/*
 * Chooses which worlds get a page, builds the pages under this object's rectangle and keeps them
 * side by side. Redraw runs as a sequence: it destroys the old pages, creates the new ones
 * together, then fills them over several frames and raises OnDidRedraw. LateUpdate repeats Layout,
 * so a change of the visible width reaches the row and its pages. A page's index in
 * _levelButtonSpawners is also its place on screen, which ties PageIndexOf to Layout.
 */
#include "menus/WorldButtonSpawner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "level/BlueprintHolder.h"
#include "level/BlueprintToSprite.h"
#include "menus/LevelButtonSpawner.h"
#include "menus/SwipeWorlds.h"
#include "platform/DeveloperMode.h"
#include "play/CurrentLevel.h"
#include "play/ProgressLoaderSaver.h"

using namespace engine;
using namespace engine::ui;

std::vector<int> WorldButtonSpawner::WorldsToShow() {
  const LevelSlice& slice = CurrentLevel::levelSlice();
  int limit = BlueprintHolder::WORLDS_TO_LOAD;
  // The empty test also protects back(), which must not be called on an empty vector. In developer
  // mode only WORLDS_TO_LOAD limits the story worlds.
  if (!DeveloperMode::isDevMode && !slice.worlds.empty()) {
    // The limit is exclusive: if the slice ends at world 5 and the player is in world 2, it is
    // min(6, WORLDS_TO_LOAD, 3), so with enough worlds loaded the last page is world 2. back()
    // stands for the highest world, so the slice must be in ascending order.
    limit = std::min({slice.worlds.back() + 1, limit, ProgressLoaderSaver::GetCurrentLevelInSlice(slice).worldNum + 1});
  }
  std::vector<int> worlds;
  for (int world : slice.worlds)
    if (world < limit && BlueprintHolder::DoesWorldExist(world)) worlds.push_back(world);
  // The player's own world is reached through its page (the offer to make one is gone once it
  // exists), however far the story has come.
  for (const WorldInfo& w : BlueprintHolder::loadedWorlds())
    if (w.isCustomWorld && BlueprintHolder::DoesWorldExist(w.worldNum) &&
        std::find(worlds.begin(), worlds.end(), w.worldNum) == worlds.end())
      worlds.push_back(w.worldNum);
  return worlds;
}

SequenceHandle WorldButtonSpawner::Redraw() { return StartSequence(RedrawCr()); }

Sequence WorldButtonSpawner::RedrawCr() {
  BlueprintToSprite::ResetCount();
  for (const Ref<GameObject>& page : _pageObjects)
    if (GameObject* g = page.Get()) Destroy(g);
  _pageObjects.clear();
  _levelButtonSpawners.clear();
  RectTransform* row = GetComponent<RectTransform>();
  if (worldButtonPrefab && row) {
    for (int world : WorldsToShow()) {
      LevelButtonSpawner* page = worldButtonPrefab(row);
      // A page that was not built is left out of both lists, so the later pages close up and an
      // index need not equal a world number.
      if (!page) continue;
      page->Initialize(world, this, false);
      _levelButtonSpawners.emplace_back(page);
      _pageObjects.emplace_back(&page->gameObject());
    }
  }
  // Gives the pages their width and place before any of them fills itself in the loop below.
  Layout();
  for (size_t i = 0; i < _levelButtonSpawners.size(); ++i) {
    // Looked up through the Ref each time, because a page may be destroyed during the waits
    // between frames.
    if (LevelButtonSpawner* page = _levelButtonSpawners[i].Get()) page->Redraw();
    // With a rate of 5, pages 0 to 5 are filled before the first wait and 6 to 10 before the next.
    // A rate of 0 or less fills them all without waiting, and the test also avoids a division by
    // zero.
    if (i > 0 && spawnRate > 0 && i % static_cast<size_t>(spawnRate) == 0) co_await NextFrame{};
  }
  co_await NextFrame{};
  co_await NextFrame{};
  OnDidRedraw.Raise();
}

LevelButtonSpawner* WorldButtonSpawner::GetLevelButtonSpawner(int worldNum) const {
  for (const Ref<LevelButtonSpawner>& p : _levelButtonSpawners)
    if (LevelButtonSpawner* page = p.Get(); page && page->worldNum() == worldNum) return page;
  return nullptr;
}

int WorldButtonSpawner::PageIndexOf(int worldNum) const {
  for (size_t i = 0; i < _levelButtonSpawners.size(); ++i)
    if (LevelButtonSpawner* page = _levelButtonSpawners[i].Get(); page && page->worldNum() == worldNum)
      return static_cast<int>(i);
  return -1;
}

void WorldButtonSpawner::Layout() {
  RectTransform* row = GetComponent<RectTransform>();
  SwipeWorlds* swipe = swipeWorlds.Get();
  if (!row || !swipe) return;
  float width = swipe->pageWidth();
  // The measured width of the visible area wins over pageWidth, unless the area is missing or has
  // no real width yet.
  if (RectTransform* area = swipe->wideScreenToggle.Get(); area && area->rect().width > 1) width = area->rect().width;
  // An empty row still keeps the width of one page.
  int n = std::max(1, static_cast<int>(_levelButtonSpawners.size()));
  // Writes only differences above half a unit, so the call in every frame leaves a settled layout
  // untouched. Three pages of 1080 make a row of 3240, with pages at 0, 1080 and 2160.
  if (std::abs(row->sizeDelta().x - width * n) > 0.5f) row->SetSizeDelta({width * n, row->sizeDelta().y});
  for (size_t i = 0; i < _levelButtonSpawners.size(); ++i) {
    LevelButtonSpawner* page = _levelButtonSpawners[i].Get();
    if (!page) continue;
    RectTransform* rt = page->GetComponent<RectTransform>();
    if (std::abs(rt->sizeDelta().x - width) > 0.5f) rt->SetSizeDelta({width, rt->sizeDelta().y});
    Vector2 want{width * static_cast<float>(i), 0};
    // Compares squared lengths: 0.25 is the same half unit of tolerance.
    if ((rt->anchoredPosition() - want).sqrMagnitude() > 0.25f) rt->SetAnchoredPosition(want);
  }
}

void WorldButtonSpawner::LateUpdate() { Layout(); }
